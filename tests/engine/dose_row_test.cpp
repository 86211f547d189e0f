// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/dose_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/year_grid.h"
#include "support/kernel_lists.h"
#include "support/year_lines.h"

namespace cie {
namespace {

// Checks that a dose-row kernel either accepts a row of kLons doses and stores the exact float of
// each, or refuses the row and stores nothing. Parse fills the output with this value first, which
// no accepted dose can equal because the accepted shapes have no sign. One test runs through every
// text of the two shapes, one through a table of hand-made rows, and one through random rows
// judged by IsRegularRowText, a plain version of the shape rule.
constexpr float kUntouched = -7.0f;

struct RowResult {
    bool Accepted;
    std::vector<float> Doses;  // the 61 stored values, kUntouched where none
};

RowResult Parse(kernels::DoseRowKernel kernel, const std::string& row) {
    // The kernel must not read outside the row: a copy of exactly its size.
    const std::vector<char> text(row.begin(), row.end());
    // A whole grid rather than one row, because the doses of a row are stored kLats floats apart.
    std::vector<float> out(static_cast<std::size_t>(kLons * kLats), kUntouched);
    RowResult r{ParseDoseRow(kernel, text.data(), text.data() + text.size(), out.data()), {}};
    // Dose k of the row lies at k * kLats, the first latitude of longitude k.
    for (int k = 0; k < kLons; ++k) r.Doses.push_back(out[static_cast<std::size_t>(k * kLats)]);
    return r;
}

std::string Join(const std::vector<std::string>& fields, const std::string& between = "  ") {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) row += (i ? between : "") + fields[i];
    return row;
}

// Goes through double and then to float; the kernels have to reproduce this two-step rounding.
float Exact(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return static_cast<float>(v);
}

// Writes mantissa / 10^decimals with its zeros kept: (1045, 3) gives "1.045" and (37, 4) gives
// "0.0037". Any count other than 3 is scaled as 4, so pass 3 or 4 alone, and a mantissa below ten
// times the scale for a single integer digit.
std::string Decimal(int mantissa, int decimals) {
    char text[16];
    const int scale = decimals == 3 ? 1000 : 10000;
    std::snprintf(text, sizeof text, "%d.%0*d", mantissa / scale, decimals, mantissa % scale);
    return text;
}

// Every dose-row kernel of the test program (support/kernel_lists.h), each
// test once per kernel.
class DoseRowKernel : public ::testing::TestWithParam<test::NamedKernel<kernels::DoseRowKernel>> {
protected:
    // The qualified name is needed, as this member hides the function of the same name in the
    // namespace.
    RowResult Parse(const std::string& row) const { return cie::Parse(GetParam().Run, row); }
};

INSTANTIATE_TEST_SUITE_P(Kernels, DoseRowKernel, ::testing::ValuesIn(test::DoseRowKernels()), test::KernelName());
// A CPU without AVX2 has no dose-row kernel to test.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DoseRowKernel);

TEST_P(DoseRowKernel, EveryShortDoseTextGivesTheFloatOfTheExactRules) {
    // All of "D.DDD" and "D.DDDD", 61 to a row.
    std::vector<std::string> texts;
    for (int m = 0; m < 10000; ++m) texts.push_back(Decimal(m, 3));
    for (int m = 0; m < 100000; ++m) texts.push_back(Decimal(m, 4));
    while (texts.size() % kLons != 0) texts.push_back("9.999");
    // The list was padded to a multiple of kLons, from 110000 texts to 110044 = 61 * 1804, so the
    // last slice does not run past its end.
    for (std::size_t first = 0; first < texts.size(); first += kLons) {
        const std::vector<std::string> fields(texts.begin() + static_cast<long>(first),
                                              texts.begin() + static_cast<long>(first + kLons));
        const RowResult r = Parse(Join(fields));
        // Fatal, because a refused row holds nothing but kUntouched and each comparison below
        // would fail as well.
        ASSERT_TRUE(r.Accepted) << fields[0];
        for (int k = 0; k < kLons; ++k)
            ASSERT_EQ(r.Doses[static_cast<std::size_t>(k)], Exact(fields[static_cast<std::size_t>(k)]))
                << fields[static_cast<std::size_t>(k)];
    }
}

// A row of `count` doses, mixing both shapes, with `field` at place `at`.
std::string RowWith(int at, const std::string& field, int count = kLons) {
    std::vector<std::string> fields;
    // The values depend on k, so a dose stored in the wrong place shows. Every third field has
    // three decimals: k = 0 gives "1.000", k = 1 "1.0137" and k = 3 "1.111".
    for (int k = 0; k < count; ++k) fields.push_back(k % 3 ? Decimal(10000 + 137 * k, 4) : Decimal(1000 + 37 * k, 3));
    // A negative place leaves the row regular, which is how the cases ask for an undamaged one.
    if (at >= 0) fields[static_cast<std::size_t>(at)] = field;
    return Join(fields);
}

TEST_P(DoseRowKernel, TakesOnlyTheShapesItParsesExactly) {
    struct Case {
        const char* Rule;
        std::string Row;
        bool Accepted;
    };
    std::string threeBlanks = RowWith(-1, "");
    // Searching from 100 finds a gap well inside the row, where one more blank makes three; the
    // erase below likewise leaves one blank of two.
    threeBlanks.insert(threeBlanks.find("  ", 100), " ");
    std::string oneBlank = RowWith(-1, "");
    oneBlank.erase(oneBlank.find("  ", 200), 1);
    // Regular rows are 425 to 486 characters long: 61 doses of five or six, and 60 gaps of two.
    // Many of the bad fields keep a length of five or six, such as "12345" or "1.2.34", so the
    // spacing alone cannot give them away. The NUL case passes its length, as the string would
    // otherwise end at "1.23".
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
    for (const Case& c : cases) {
        const RowResult r = Parse(c.Row);
        EXPECT_EQ(r.Accepted, c.Accepted) << c.Rule;
        if (!r.Accepted) {
            // A refused row must leave its places in the grid as they were, even if the damage is
            // in the last dose.
            EXPECT_EQ(r.Doses, std::vector<float>(kLons, kUntouched)) << c.Rule << " stores nothing";
        }
    }
    const RowResult r = Parse(RowWith(-1, ""));
    // The table above checks acceptance alone; this also checks that the second dose, "1.0137",
    // arrives kLats floats after the first.
    EXPECT_EQ(r.Doses[1], Exact(Decimal(10000 + 137, 4))) << "dose 1 in its place";
}

// The shape rule written plainly: blanks at the end dropped, then fields
// exactly two blanks apart, each a digit, a point and three or four digits.
bool IsRegularRowText(std::string row) {
    while (!row.empty() && row.back() == ' ') row.pop_back();
    int fields = 0;
    for (std::size_t at = 0;; ++fields) {
        // Without another gap find gives npos and min turns it into the row's end, which marks the
        // last field. After three blanks the next field starts with a blank and fails the digit
        // test.
        const std::size_t stop = std::min(row.find("  ", at), row.size());
        const std::string field = row.substr(at, stop - at);
        const auto digit = [&](std::size_t i) { return field[i] >= '0' && field[i] <= '9'; };
        // The length is tested first, so that the digit tests never index past the field. An empty
        // row ends here too, with an empty field.
        if ((field.size() != 5 && field.size() != 6) || !digit(0) || field[1] != '.' || !digit(2) || !digit(3) ||
            !digit(4) || (field.size() == 6 && !digit(5)))
            return false;
        // The last field is not yet counted in fields, hence the + 1: a full row arrives here with
        // 60.
        if (stop == row.size()) return fields + 1 == kLons;
        at = stop + 2;
    }
}

TEST_P(DoseRowKernel, RandomRowsAgreeWithThePlainRuleAndTheExactFloats) {
    // Rows of both shapes, half of them damaged by a byte changed, inserted
    // or removed: what the kernel takes and what it stores.
    std::mt19937 rng(1985);
    const std::string alphabet = "0123456789. -eE\t\r\x1a/:\x80";
    for (int n = 0; n < 20000; ++n) {
        std::vector<std::string> fields;
        for (int k = 0; k < kLons; ++k) fields.push_back(test::ShapedDose(rng));
        std::string row = Join(fields) + std::string(rng() % 3, ' ');
        if (n % 2 == 1) {
            // The place may be one past the last character: an insertion then appends, while a
            // change or removal does nothing.
            const std::size_t at = rng() % (row.size() + 1);
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 3) {
                case 0:
                    if (at < row.size()) row[at] = c;
                    break;
                case 1: row.insert(at, 1, c); break;
                default:
                    if (at < row.size()) row.erase(at, 1);
                    break;
            }
        }
        const RowResult r = Parse(row);
        // Damage does not always spoil a row: a digit may replace a digit, or "1.2345" may lose
        // one and become "1.234". The plain rule therefore decides what to expect, not the fact
        // that the row was changed.
        ASSERT_EQ(r.Accepted, IsRegularRowText(row)) << row;
        if (!r.Accepted) {
            ASSERT_EQ(r.Doses, std::vector<float>(kLons, kUntouched)) << row;
            continue;
        }
        std::vector<float> exact;
        // Reached for accepted rows alone, where the gaps are known to be two blanks, so stepping
        // 2 past each field finds the next. Counting to kLons stops before the blanks at the end.
        for (std::size_t at = 0; exact.size() < static_cast<std::size_t>(kLons); at += 2) {
            const std::size_t stop = std::min(row.find(' ', at), row.size());
            exact.push_back(Exact(row.substr(at, stop - at)));
            at = stop;
        }
        ASSERT_EQ(r.Doses, exact) << row;
    }
}

}  // namespace
}  // namespace cie
