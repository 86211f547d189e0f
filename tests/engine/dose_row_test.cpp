// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/dose_row.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/year_grid.h"
#include "support/cpu_paths.h"

namespace cie {
namespace {

constexpr float kUntouched = -7.0f;

struct RowResult {
    bool Accepted;
    std::vector<float> Doses;  // the 61 stored values, kUntouched where none
};

RowResult Parse(CpuPath path, const std::string& row) {
    // The kernel must not read outside the row: a copy of exactly its size.
    const std::vector<char> text(row.begin(), row.end());
    std::vector<float> out(static_cast<std::size_t>(kLons * kLats), kUntouched);
    RowResult r{ParseDoseRow(path, text.data(), text.data() + text.size(), out.data()), {}};
    for (int k = 0; k < kLons; ++k) r.Doses.push_back(out[static_cast<std::size_t>(k * kLats)]);
    return r;
}

std::string Join(const std::vector<std::string>& fields, const std::string& between = "  ") {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? between : "") + fields[i];
    return row;
}

float Exact(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return static_cast<float>(v);
}

std::string Decimal(int mantissa, int decimals) {
    char text[16];
    const int scale = decimals == 3 ? 1000 : 10000;
    std::snprintf(text, sizeof text, "%d.%0*d", mantissa / scale, decimals, mantissa % scale);
    return text;
}

TEST(DoseRow, EveryShortDoseTextGivesTheFloatOfTheExactRules) {
    // All of "D.DDD" and "D.DDDD", 61 to a row.
    std::vector<std::string> texts;
    for (int m = 0; m < 10000; ++m) texts.push_back(Decimal(m, 3));
    for (int m = 0; m < 100000; ++m) texts.push_back(Decimal(m, 4));
    while (texts.size() % kLons != 0) texts.push_back("9.999");
    for (CpuPath path : test::RunnableVectorPaths()) {
        for (std::size_t first = 0; first < texts.size(); first += kLons) {
            const std::vector<std::string> fields(texts.begin() + static_cast<long>(first),
                                                  texts.begin() + static_cast<long>(first + kLons));
            const RowResult r = Parse(path, Join(fields));
            ASSERT_TRUE(r.Accepted) << CpuPathName(path) << " " << fields[0];
            for (int k = 0; k < kLons; ++k)
                ASSERT_EQ(r.Doses[static_cast<std::size_t>(k)], Exact(fields[static_cast<std::size_t>(k)]))
                    << CpuPathName(path) << " " << fields[static_cast<std::size_t>(k)];
        }
    }
}

// A row of `count` doses, mixing both shapes, with `field` at place `at`.
std::string RowWith(int at, const std::string& field, int count = kLons) {
    std::vector<std::string> fields;
    for (int k = 0; k < count; ++k) fields.push_back(k % 3 ? Decimal(10000 + 137 * k, 4) : Decimal(1000 + 37 * k, 3));
    if (at >= 0) fields[static_cast<std::size_t>(at)] = field;
    return Join(fields);
}

TEST(DoseRow, TakesOnlyTheShapesItParsesExactly) {
    struct Case {
        const char* Rule;
        std::string Row;
        bool Accepted;
    };
    std::string threeBlanks = RowWith(-1, "");
    threeBlanks.insert(threeBlanks.find("  ", 100), " ");
    std::string oneBlank = RowWith(-1, "");
    oneBlank.erase(oneBlank.find("  ", 200), 1);
    const Case cases[] = {
        {"both shapes, two blanks apart", RowWith(-1, ""), true},
        {"blanks after the last dose are not read", RowWith(-1, "") + "   ", true},
        {"shortest row: every dose D.DDD", Join(std::vector<std::string>(kLons, "1.234")), true},
        {"longest row: every dose D.DDDD", Join(std::vector<std::string>(kLons, "1.2345")), true},
        {"60 doses", RowWith(-1, "", 60), false},
        {"62 doses", RowWith(-1, "", 62), false},
        {"text after the last dose", RowWith(-1, "") + "  x", false},
        {"leading blank", " " + RowWith(-1, ""), false},
        {"three blanks between two doses", threeBlanks, false},
        {"one blank between two doses", oneBlank, false},
        {"sign", RowWith(5, "-1.234"), false},
        {"exponent", RowWith(60, "1.23e4"), false},
        {"upper-case exponent", RowWith(7, "1.2E34"), false},
        {"two integer digits", RowWith(9, "12.345"), false},
        {"two decimals", RowWith(0, "1.23"), false},
        {"five decimals", RowWith(30, "1.23456"), false},
        {"no point", RowWith(30, "12345"), false},
        {"bare point", RowWith(30, ".1234"), false},
        {"two points", RowWith(30, "1.2.34"), false},
        {"a CR inside a dose", RowWith(44, "1.2\r34"), false},
        {"a Ctrl-Z inside a dose", RowWith(44, "1.23\x1a"), false},
        {"a tab after a dose", RowWith(12, "1.234\t"), false},
        {"a comma for the point", RowWith(3, "1,234"), false},
        {"a NUL byte", RowWith(3, std::string("1.23\0", 5)), false},
        {"last dose cut short", RowWith(60, "1.2"), false},
    };
    for (CpuPath path : test::RunnableVectorPaths()) {
        for (const Case& c : cases) {
            const RowResult r = Parse(path, c.Row);
            EXPECT_EQ(r.Accepted, c.Accepted) << CpuPathName(path) << ": " << c.Rule;
            if (!r.Accepted) {
                EXPECT_EQ(r.Doses, std::vector<float>(kLons, kUntouched))
                    << CpuPathName(path) << ": " << c.Rule << " stores nothing";
            }
        }
        const RowResult r = Parse(path, RowWith(-1, ""));
        EXPECT_EQ(r.Doses[1], Exact(Decimal(10000 + 137, 4))) << CpuPathName(path) << ": dose 1 in its place";
    }
}

TEST(DoseRow, ScalarPathTakesNoRow) { EXPECT_FALSE(Parse(CpuPath::Scalar, RowWith(-1, "")).Accepted); }

TEST(CpuPath, NamesRoundTrip) {
    for (CpuPath p : {CpuPath::Scalar, CpuPath::Avx2, CpuPath::Avx512}) EXPECT_EQ(CpuPathNamed(CpuPathName(p)), p);
    EXPECT_FALSE(CpuPathNamed("sse"));
    EXPECT_TRUE(CanRun(DefaultCpuPath()));
}

}  // namespace
}  // namespace cie
