// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/cpu_paths.h"
#include "support/reference_line_rules.h"

namespace cie {
namespace {

// The line rules written plainly: LF ends a line, CR LF's CR is dropped, a
// Ctrl-Z ends the text, the last line needs no line end.
std::vector<std::string> Reference(std::string text) {
    text = text.substr(0, text.find('\x1a'));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        const bool last = stop == std::string::npos;
        if (last) stop = text.size();
        std::string line = text.substr(start, stop - start);
        if (!last && !line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = stop + 1;
    }
    return lines;
}

// Texts of lines of every length up to a few blocks, split into reads of
// every size: the lines carried over from read to read must come out whole.
TEST(ForEachLine, GivesTheLinesOfTheTextRulesWhateverTheReadSize) {
    std::mt19937 rng(2002);
    const std::string alphabet = "0123456789 .  \r e";
    LineBuffer buffer;
    for (int n = 0; n < 60; ++n) {
        std::string text;
        for (int lines = static_cast<int>(rng() % 12); lines >= 0; --lines) {
            const std::size_t length = rng() % 3 == 0 ? rng() % (3 * kReadBytes) : rng() % 600;
            for (std::size_t i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
            text += rng() % 2 ? "\r\n" : "\n";
        }
        if (n % 3 == 0) text.insert(rng() % (text.size() + 1), 1, '\x1a');
        if (n % 4 == 0 && !text.empty()) text.pop_back();  // last line without its line end
        const std::vector<std::string> expected = Reference(text);
        const std::size_t steps[] = {1 + rng() % 64, 64, 65 + rng() % 5000, kReadBytes};
        for (CpuPath path : test::RunnableCpuPaths()) {
            for (std::size_t step : steps) {
                if (step == 1 && text.size() > 100000) continue;  // a byte a read: slow on long texts
                TextSource source{text, step};
                std::vector<std::string> got;
                ForEachLine(source, buffer, "text", path, [&](std::string_view line, const SuspectChunks& suspect) {
                    got.emplace_back(line);
                    if (test::MayHoldHugeNumber(got.back())) {
                        EXPECT_TRUE(suspect.Touch(line)) << "a line that may overflow is marked";
                    }
                });
                ASSERT_EQ(got, expected) << CpuPathName(path) << ", " << step << " bytes a read, text " << n;
            }
        }
    }
}

}  // namespace
}  // namespace cie
