// SPDX-License-Identifier: GPL-3.0-or-later
// The fast paths against the cut rules on the generator's whole span of
// years, 1958-2002: every line, every CPU path, the grid and the cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/line_parser.h"
#include "engine/year_grid.h"
#include "support/cpu_paths.h"
#include "tools/gen_data/year_text.h"

namespace cie {
namespace {

struct GridCopy {
    YearGridArray Cells;
};

// Every line of the text through `parse`, as the reader splits CR LF lines.
template <typename Parse>
ParseCursor ParseYear(const std::string& text, YearGridArray& grid, Parse&& parse) {
    ClearYearGrid(grid);
    ParseCursor cursor;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        std::string_view line(text.data() + start, stop - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        parse(line, cursor, grid);
        start = stop + 1;
    }
    return cursor;
}

TEST(GeneratedSpan, EveryCpuPathGivesWhatTheCutRulesGive) {
    const auto byCuts = std::make_unique<GridCopy>(), parsed = std::make_unique<GridCopy>();
    for (int year = kFirstDataYear; year <= kLastDataYear; ++year) {
        const std::string text = gendata::RenderYear(year, 1);
        const ParseCursor exact =
            ParseYear(text, byCuts->Cells,
                      [](std::string_view line, ParseCursor& c, YearGridArray& g) { ParseLineByCuts(line, c, g); });
        for (CpuPath path : test::RunnableCpuPaths()) {
            std::string scratch;
            const ParseCursor fast = ParseYear(
                text, parsed->Cells,
                [&](std::string_view line, ParseCursor& c, YearGridArray& g) { ParseLine(line, c, g, scratch, path); });
            ASSERT_EQ(std::memcmp(parsed->Cells, byCuts->Cells, sizeof(YearGridArray)), 0)
                << year << " " << CpuPathName(path);
            ASSERT_EQ(fast.CurYear, exact.CurYear) << year;
            ASSERT_EQ(fast.CurMonth, exact.CurMonth) << year;
            ASSERT_EQ(fast.CurDay, exact.CurDay) << year;
            ASSERT_EQ(fast.CurLat, exact.CurLat) << year;
        }
    }
}

}  // namespace
}  // namespace cie
