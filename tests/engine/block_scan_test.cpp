// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/block_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/kernel_lists.h"

namespace cie {
namespace {

struct Marks {
    std::size_t Stop;
    std::vector<bool> LineEnds;  // per byte below stop
    std::vector<bool> Suspect;   // per chunk below stop
};

// The rules of the scan written plainly, a byte at a time.
Marks Reference(const std::string& text) {
    Marks m{text.find('\x1a'), {}, {}};
    if (m.Stop == std::string::npos) m.Stop = text.size();
    for (std::size_t i = 0; i < m.Stop; ++i) m.LineEnds.push_back(text[i] == '\n');
    for (std::size_t chunk = 0; chunk * 64 < m.Stop; ++chunk) {
        bool marked = false;
        for (std::size_t q = chunk * 64; q < chunk * 64 + 64; q += 16) {
            bool separator = false;  // a byte outside 0x21..0x7F, or the end
            for (std::size_t i = q; i < q + 16; ++i)
                separator |= i >= m.Stop || static_cast<unsigned char>(text[i]) <= 0x20 ||
                             static_cast<unsigned char>(text[i]) >= 0x80;
            marked |= !separator;
        }
        for (std::size_t i = chunk * 64; i < chunk * 64 + 64 && i < m.Stop; ++i)
            marked |= text[i] == 'e' || text[i] == 'E';
        m.Suspect.push_back(marked);
    }
    return m;
}

Marks Scan(kernels::ScanKernel kernel, const std::string& text) {
    // 64-byte aligned, as the reader's buffer; garbage behind the text.
    struct alignas(64) Chunk {
        char Bytes[64];
    };
    std::vector<Chunk> block(text.size() / 64 + 2);
    char* data = block[0].Bytes;
    std::fill(data, data + block.size() * 64, '\n');
    std::copy(text.begin(), text.end(), data);
    std::vector<std::uint64_t> lineEnds(text.size() / 64 + 1, ~std::uint64_t{0});
    std::vector<std::uint8_t> suspect(text.size() / 64 + 1, 0xFF);
    Marks m{kernel(data, text.size(), lineEnds.data(), suspect.data()), {}, {}};
    for (std::size_t i = 0; i < m.Stop; ++i) m.LineEnds.push_back(AnyMarked(lineEnds.data(), i, i + 1));
    for (std::size_t chunk = 0; chunk * 64 < m.Stop; ++chunk)
        m.Suspect.push_back(AnyMarked(suspect.data(), chunk, chunk + 1));
    EXPECT_EQ(NextMarked(lineEnds.data(), 0, m.Stop), [&] {
        std::size_t i = 0;
        while (i < m.Stop && !m.LineEnds[i]) ++i;
        return i;
    }()) << "the first line end";
    return m;
}

// Every scan kernel of the test program (support/kernel_lists.h), each test
// once per kernel.
class ScanKernel : public ::testing::TestWithParam<test::NamedKernel<kernels::ScanKernel>> {
protected:
    Marks Scan(const std::string& text) const { return cie::Scan(GetParam().Run, text); }
};

INSTANTIATE_TEST_SUITE_P(Kernels, ScanKernel, ::testing::ValuesIn(test::ScanKernels()), test::KernelName());

TEST_P(ScanKernel, MarksWhatTheRulesSay) {
    std::mt19937 rng(1958);
    // Mostly blanks and digits as in a year file, with the bytes that matter:
    // separators other than the blank (tab, CR, LF, bytes from 0x80 on) and
    // the bytes next to the range of a number's (0x20, 0x21, 0x7F, 0x80).
    const std::string alphabet = "          0123456789.\r\n\n eEx-:\t!\x7f\x80\xb5\x1a";
    for (int n = 0; n < 3000; ++n) {
        std::string text;
        const std::size_t length = rng() % 1200;
        const bool withCtrlZ = n % 4 == 0;
        // A third of the texts hold no rare byte, as the chunks of a data file.
        const bool plain = n % 3 == 1;
        for (std::size_t i = 0; i < length; ++i) {
            char c = alphabet[rng() % alphabet.size()];
            if (c == '\x1a' && !withCtrlZ) c = '7';
            if (plain && (c == 'e' || c == 'E' || c == ':' || c == '\x1a')) c = ' ';
            if (n % 2 == 0 && c == ' ' && rng() % 2) c = '5';  // long words, in plain texts too
            text += c;
        }
        const Marks expected = Reference(text);
        const Marks got = Scan(text);
        ASSERT_EQ(got.Stop, expected.Stop) << n;
        ASSERT_EQ(got.LineEnds, expected.LineEnds) << n;
        ASSERT_EQ(got.Suspect, expected.Suspect) << n;
    }
}

TEST_P(ScanKernel, ALongWordIsSuspectWhereverItStarts) {
    // 39 characters, the shortest word beyond a float without an exponent.
    for (std::size_t at = 0; at < 64; ++at) {
        std::string text(200, ' ');
        text.replace(at, 39, std::string(39, '9'));
        const Marks m = Scan(text);
        bool any = false;
        for (std::size_t c = at / 64; c <= (at + 38) / 64; ++c) any |= m.Suspect[c];
        EXPECT_TRUE(any) << "at " << at;
    }
}

}  // namespace
}  // namespace cie
