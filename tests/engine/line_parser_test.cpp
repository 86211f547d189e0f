#include "engine/line_parser.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "engine/year_grid.h"
#include "support/cpu_paths.h"
#include "support/files.h"
#include "support/year_lines.h"
#include "text/platform_error.h"

namespace cie {
namespace {

using test::JoinLine;
using test::NumberedDose;
using test::NumberedDoses;
using test::RegularLine;

struct GridCopy {
    YearGridArray cells;
};

struct Outcome {
    ParseCursor cursor;
    std::optional<std::string> error;
    std::unique_ptr<GridCopy> grid = std::make_unique<GridCopy>();
};

Outcome Run(const std::string& line, const std::function<void(std::string_view&, ParseCursor&, YearGridArray&)>& parse) {
    Outcome out;
    std::string_view view = line;
    try {
        parse(view, out.cursor, out.grid->cells);
    } catch (const PlatformError& e) {
        out.error = e.what();
    }
    return out;
}

Outcome ParseLine(const std::string& line) {
    return Run(line, [](std::string_view& l, ParseCursor& c, YearGridArray& g) { ParseDataLine(l, c, g); });
}

float At(const Outcome& o, int month, int day, int lon, int lat) {
    return o.grid->cells[month - 1][day - 1][lon - kFirstLon][lat - kFirstLat];
}

// What the line stored at one (month, day, latitude), longitudes -25..35.
std::vector<float> Row(const Outcome& o, int month, int day, int lat) {
    std::vector<float> row;
    for (int lon = kFirstLon; lon <= kLastLon; ++lon) row.push_back(At(o, month, day, lon, lat));
    return row;
}

std::vector<float> Expected(const std::function<double(int lonIndex)>& doseAt) {
    std::vector<float> row;
    for (int k = 0; k < kLons; ++k) row.push_back(static_cast<float>(doseAt(k)));
    return row;
}

TEST(ParseDataLine, RegularLineSetsCursorAndStoresDosesInOrder) {
    const Outcome o = ParseLine(RegularLine(1958, 7, 15, "45.0", NumberedDoses(61)));
    EXPECT_EQ(o.cursor.CurYear, 1958);
    EXPECT_EQ(o.cursor.CurMonth, 7);
    EXPECT_EQ(o.cursor.CurDay, 15);
    EXPECT_EQ(o.cursor.CurLat, 45);
    EXPECT_EQ(Row(o, 7, 15, 45), Expected([](int k) { return NumberedDose(k + 1); }));
    EXPECT_EQ(At(o, 7, 15, 0, 46), 0.0f) << "nothing beside the line's latitude";
}

TEST(ParseDataLine, LatitudeRoundsHalfToEven) {
    struct Case {
        const char* written;
        int placed;
    };
    const Case cases[] = {{"31.5", 32}, {"32.5", 32}, {"80.5", 80}, {"44.4", 44}, {"44.6", 45}, {"4.55e1", 46}};
    for (const auto& c : cases) {
        const Outcome o = ParseLine(RegularLine(1958, 1, 1, c.written, NumberedDoses(61)));
        EXPECT_EQ(o.cursor.CurLat, c.placed) << c.written;
        EXPECT_EQ(At(o, 1, 1, kFirstLon, c.placed), 1.25f) << c.written;
    }
}

// The irregular spacings and what the cut rules make of them, dose k (1-based)
// per longitude index 0..60 (0 = not stored).
struct SpacingCase {
    const char* rule;
    std::string line;
    int month, day, lat;
    std::function<double(int lonIndex)> dose;
};

std::vector<SpacingCase> SpacingCases() {
    const auto d = NumberedDoses(61);
    const std::string header = "1958 7 15 45.0";
    const auto sixty = NumberedDoses(60);
    auto seventy = NumberedDoses(70);
    return {
        {"regular", RegularLine(1958, 7, 15, "45.0", d), 7, 15, 45, [](int k) { return NumberedDose(k + 1); }},
        {"three blanks between doses store each dose twice", JoinLine(header, "  ", d, "   "), 7, 15, 45,
         [](int k) { return k == 0 ? NumberedDose(1) : NumberedDose((k + 1) / 2 + 1); }},
        {"one blank between doses: only the first is read", JoinLine(header, "  ", d, " "), 7, 15, 45,
         [](int) { return NumberedDose(1); }},
        {"one blank everywhere: the latitude becomes every dose", JoinLine(header, " ", d, " "), 7, 15, 45,
         [](int) { return 45.0; }},
        {"one blank after the latitude swallows dose 1", JoinLine(header, " ", d, "  "), 7, 15, 45,
         [](int k) { return k == 60 ? NumberedDose(61) : NumberedDose(k + 2); }},
        {"two blanks in the header shift the fields", JoinLine("1958  7  31  45.0", "  ", d, "  "), 7, 7, 31,
         [](int k) { return k == 0 ? 45.0 : NumberedDose(k); }},
        {"60 doses: the last one twice", RegularLine(1958, 7, 15, "45.0", sixty), 7, 15, 45,
         [](int k) { return NumberedDose(k == 60 ? 60 : k + 1); }},
        {"60 doses and two blanks: the last longitude gets 0", RegularLine(1958, 7, 15, "45.0", sixty) + "  ", 7, 15, 45,
         [](int k) { return k == 60 ? 0.0 : NumberedDose(k + 1); }},
        {"doses beyond 61 are ignored", RegularLine(1958, 7, 15, "45.0", seventy), 7, 15, 45,
         [](int k) { return NumberedDose(k + 1); }},
        {"blanks after the last dose do no harm", RegularLine(1958, 7, 15, "45.0", d) + "     ", 7, 15, 45,
         [](int k) { return NumberedDose(k + 1); }},
        {"a tab after a dose is trimmed", RegularLine(1958, 7, 15, "45.0", d) + "\t", 7, 15, 45,
         [](int k) { return NumberedDose(k + 1); }},
    };
}

TEST(ParseDataLine, IrregularSpacingFollowsTheCutRules) {
    for (const auto& c : SpacingCases()) {
        const Outcome o = ParseLine(c.line);
        EXPECT_EQ(o.cursor.CurMonth, c.month) << c.rule;
        EXPECT_EQ(o.cursor.CurDay, c.day) << c.rule;
        EXPECT_EQ(o.cursor.CurLat, c.lat) << c.rule;
        EXPECT_EQ(Row(o, c.month, c.day, c.lat), Expected(c.dose)) << c.rule;
    }
}

TEST(ParseDataLine, MalformedDosesStoreTheirValueOrZero) {
    auto d = NumberedDoses(61);
    d[0] = "1,5";     // comma: not a number
    d[1] = "-1";      // stored as it is; statistics skip it
    d[2] = "abc";
    d[3] = "1.5e2";   // exponent
    d[4] = ".5";      // bare point repaired
    d[5] = "7.";      // trailing point removed
    d[6] = "+3";
    d[7] = "1\t2";    // a tab inside a word makes it malformed
    const Outcome o = ParseLine(RegularLine(1960, 3, 7, "50.0", d));
    const std::vector<float> expected = {0.0f, -1.0f, 0.0f, 150.0f, 0.5f, 7.0f, 3.0f, 0.0f};
    const std::vector<float> row = Row(o, 3, 7, 50);
    EXPECT_EQ(std::vector<float>(row.begin(), row.begin() + 8), expected);
    EXPECT_EQ(row[8], 9.25f);
}

TEST(ParseDataLine, LinesOutsideTheGridSetTheCursorAndStoreNothing) {
    struct Case {
        const char* rule;
        std::string line;
        ParseCursor cursor;
    };
    const auto d = NumberedDoses(61);
    const Case cases[] = {
        {"empty line", "", {0, 0, 0, 0, 0}},
        {"leading blank reads the year as month", " " + RegularLine(1958, 7, 15, "45.0", d), {1958, 1958, 7, 0, 15}},
        {"month 13", RegularLine(1958, 13, 1, "45.0", d), {1958, 13, 1, 0, 45}},
        {"day 32", RegularLine(1958, 1, 32, "45.0", d), {1958, 1, 32, 0, 45}},
        {"latitude 30", RegularLine(1958, 1, 1, "30.0", d), {1958, 1, 1, 0, 30}},
        {"latitude 81", RegularLine(1958, 1, 1, "80.6", d), {1958, 1, 1, 0, 81}},
        {"malformed month", RegularLine(1958, 0, 1, "45.0", d).replace(5, 1, "x"), {1958, 0, 1, 0, 45}},
        {"year -1 wraps to 16 bits", RegularLine(-1, 13, 1, "45.0", d), {65535, 13, 1, 0, 45}},
        {"huge dose on a line outside the grid is not read", RegularLine(1958, 13, 1, "45.0", {"1e39"}), {1958, 13, 1, 0, 45}},
    };
    for (const auto& c : cases) {
        const Outcome o = ParseLine(c.line);
        EXPECT_FALSE(o.error) << c.rule;
        EXPECT_EQ(o.cursor.CurYear, c.cursor.CurYear) << c.rule;
        EXPECT_EQ(o.cursor.CurMonth, c.cursor.CurMonth) << c.rule;
        EXPECT_EQ(o.cursor.CurDay, c.cursor.CurDay) << c.rule;
        EXPECT_EQ(o.cursor.CurLat, c.cursor.CurLat) << c.rule;
        static const YearGridArray kEmpty{};
        EXPECT_EQ(std::memcmp(o.grid->cells, kEmpty, sizeof(YearGridArray)), 0) << c.rule;
    }
}

TEST(ParseDataLine, OverflowRaisesAfterStoringTheEarlierLongitudes) {
    struct Case {
        const char* rule;
        const char* dose;
        bool overflows;
    };
    const Case cases[] = {
        {"above the largest float", "3.5e38", true},
        {"beyond a double", "1e400", true},
        {"negative overflow", "-3.5e38", true},
        {"the largest float itself", "3.40282347e38", false},
        {"rounds down to the largest float", "3.4028235e38", false},
        {"40 digits without exponent", "1000000000000000000000000000000000000000", true},
        {"underflow is zero, no error", "1e-60", false},
    };
    for (const auto& c : cases) {
        auto d = NumberedDoses(61);
        d[10] = c.dose;
        const Outcome o = ParseLine(RegularLine(1958, 2, 3, "60.0", d));
        EXPECT_EQ(o.error.has_value(), c.overflows) << c.rule;
        EXPECT_EQ(o.cursor.CurLat, 60) << c.rule;
        if (!c.overflows) continue;
        EXPECT_EQ(*o.error, "Floating point overflow");
        const std::vector<float> row = Row(o, 2, 3, 60);
        EXPECT_EQ(row[9], 10.25f) << "longitudes before the failing one are stored";
        EXPECT_EQ(row[10], 0.0f);
        EXPECT_EQ(row[11], 0.0f) << "nothing after it";
    }
}

TEST(ParseDataLine, LatitudeBeyondADoubleRaisesOverflow) {
    const Outcome o = ParseLine(RegularLine(1958, 2, 3, "1e999", NumberedDoses(61)));
    ASSERT_TRUE(o.error);
    EXPECT_EQ(*o.error, "Floating point overflow");
    EXPECT_EQ(o.cursor.CurDay, 3);
}

// Both ways of taking a line apart must agree on every line, on every CPU
// path: the cursor, the error and every cell of the grid.
void ExpectSameAsCuts(const std::string& line, const std::string& what) {
    const Outcome byCuts = Run(line, [](std::string_view& l, ParseCursor& c, YearGridArray& g) { ParseDataLineByCuts(l, c, g); });
    for (CpuPath path : test::RunnableCpuPaths()) {
        const Outcome fast =
            Run(line, [path](std::string_view& l, ParseCursor& c, YearGridArray& g) { ParseDataLine(l, c, g, path); });
        const std::string where = std::string(CpuPathName(path)) + ": " + what;
        EXPECT_EQ(fast.cursor.CurYear, byCuts.cursor.CurYear) << where;
        EXPECT_EQ(fast.cursor.CurMonth, byCuts.cursor.CurMonth) << where;
        EXPECT_EQ(fast.cursor.CurDay, byCuts.cursor.CurDay) << where;
        EXPECT_EQ(fast.cursor.CurLat, byCuts.cursor.CurLat) << where;
        EXPECT_EQ(fast.error, byCuts.error) << where;
        EXPECT_EQ(std::memcmp(fast.grid->cells, byCuts.grid->cells, sizeof(YearGridArray)), 0) << where;
    }
}

TEST(ParseDataLine, FastWalkAgreesWithCutRulesOnEveryIrregularCase) {
    for (const auto& c : SpacingCases()) ExpectSameAsCuts(c.line, c.rule);
    ExpectSameAsCuts(" " + RegularLine(1958, 7, 15, "45.0", NumberedDoses(61)), "leading blank");
    ExpectSameAsCuts("", "empty");
    ExpectSameAsCuts("1958 7 15 45.0", "header only");
    ExpectSameAsCuts("1958 7 15 45.0  ", "header and two blanks");
    ExpectSameAsCuts("1958 7 15", "no latitude");
    // The same layouts with doses the vector paths take.
    std::mt19937 rng(7);
    const auto d = test::ShapedDoses(rng, 61);
    const std::string header = "1958 7 15 45.0";
    auto huge = d;
    huge[20] = "4e38";
    const struct {
        const char* rule;
        std::string line;
    } shaped[] = {
        {"regular", RegularLine(1958, 7, 15, "45.0", d)},
        {"three blanks between doses", JoinLine(header, "  ", d, "   ")},
        {"one blank between doses", JoinLine(header, "  ", d, " ")},
        {"one blank everywhere", JoinLine(header, " ", d, " ")},
        {"one blank after the latitude", JoinLine(header, " ", d, "  ")},
        {"two blanks in the header", JoinLine("1958  7  31  45.0", "  ", d, "  ")},
        {"60 doses", RegularLine(1958, 7, 15, "45.0", test::ShapedDoses(rng, 60))},
        {"60 doses and two blanks", RegularLine(1958, 7, 15, "45.0", test::ShapedDoses(rng, 60)) + "  "},
        {"62 doses", RegularLine(1958, 7, 15, "45.0", test::ShapedDoses(rng, 62))},
        {"blanks after the last dose", RegularLine(1958, 7, 15, "45.0", d) + "     "},
        {"a blank and text after the last dose", RegularLine(1958, 7, 15, "45.0", d) + " x"},
        {"a tab after the last dose", RegularLine(1958, 7, 15, "45.0", d) + "\t"},
        {"leading blank", " " + RegularLine(1958, 7, 15, "45.0", d)},
        {"overflow in the middle", RegularLine(1958, 7, 15, "45.0", huge)},
        {"latitude outside the grid", RegularLine(1958, 7, 15, "81.0", d)},
        {"latitude rounded", RegularLine(1958, 7, 15, "44.5", d)},
    };
    for (const auto& c : shaped) ExpectSameAsCuts(c.line, std::string("shaped doses, ") + c.rule);
}

TEST(ParseDataLine, FastWalkAgreesWithCutRulesOnRandomDamage) {
    // Regular lines with random bytes changed, inserted or removed: doses of
    // any size, and doses of the shapes the vector paths take.
    std::mt19937 rng(20261231);
    const std::string alphabet = "0123456789 .-+eE,\t\x01\xb0x\x1a\r";
    for (int n = 0; n < 1200; ++n) {
        std::vector<std::string> doses;
        std::uniform_int_distribution<int> count(55, 63);
        const bool shaped = n % 2 == 1;
        for (int k = count(rng); k > 0; --k)
            doses.push_back(shaped ? test::ShapedDose(rng) : std::to_string(rng() % 40) + "." + std::to_string(rng() % 10000));
        std::string line = RegularLine(1958 + static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 12),
                                       1 + static_cast<int>(rng() % 31), std::to_string(31 + rng() % 50) + ".0", doses);
        for (int edits = static_cast<int>(rng() % 3); edits >= 0; --edits) {
            const std::size_t at = rng() % (line.size() + 1);
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
                case 0: if (at < line.size()) line[at] = c; break;
                case 1: line.insert(at, 1, c); break;
                default: if (at < line.size()) line.erase(at, 1); break;
            }
        }
        ExpectSameAsCuts(line, "random line: " + line);
        if (HasFailure()) break;
    }
}

TEST(ParseRawLineForLatitude, AgreesWithTheFullParseAtItsLatitude) {
    std::string scratch;
    auto huge = NumberedDoses(61);
    huge[30] = "9e99";
    const std::string lines[] = {
        RegularLine(1958, 7, 15, "45.0", NumberedDoses(61)),
        RegularLine(1958, 7, 15, "46.0", NumberedDoses(61)),
        RegularLine(1958, 7, 15, "46.0", huge),
        RegularLine(1958, 7, 15, "45.0", huge),
        JoinLine("1958 7 15 46.0", " ", NumberedDoses(61), " "),
        RegularLine(1958, 7, 15, "46.0", NumberedDoses(61)) + "\r",
        "1958 7 15 46.0  1.0\r  2.0",
    };
    for (CpuPath path : test::RunnableCpuPaths()) {
      for (const auto& line : lines) {
        ParseCursor full, partial;
        std::optional<std::string> fullError, partialError;
        const auto fullGrid = std::make_unique<GridCopy>();
        const auto partialGrid = std::make_unique<GridCopy>();
        try { ParseRawLine(line, full, fullGrid->cells, scratch, path); } catch (const PlatformError& e) { fullError = e.what(); }
        try { ParseRawLineForLatitude(line, partial, partialGrid->cells, scratch, 45, path); } catch (const PlatformError& e) { partialError = e.what(); }
        std::vector<float> fullRow, partialRow;
        for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
            fullRow.push_back(GridDose(fullGrid->cells, 7, 15, lon, 45));
            partialRow.push_back(GridDose(partialGrid->cells, 7, 15, lon, 45));
        }
        EXPECT_EQ(fullError, partialError) << line;
        EXPECT_EQ(full.CurLat, partial.CurLat) << line;
        EXPECT_EQ(full.CurMonth, partial.CurMonth) << line;
        EXPECT_EQ(fullRow, partialRow) << CpuPathName(path) << ": " << line;
      }
    }
}

}  // namespace
}  // namespace cie
