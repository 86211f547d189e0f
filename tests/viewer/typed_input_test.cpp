// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/typed_input.h"

#include <gtest/gtest.h>

namespace cie {
namespace {

// Pins what typed years and whole numbers are accepted, and the exact message when a year span is
// refused. ParseTypedYearSpan throws an InputError that names the field, while ParseWholeNumber
// just returns nullopt.
TEST(TypedInput, YearSpansAreDigitsWithinTheDataYears) {
    struct Case {
        const char* Text;
        SpanOrder Order;
        std::optional<YearSpan> Span;
        const char* Message;  // when refused
    };
    // A single year stands for both ends. "1960-" is split at the dash, so its message quotes the
    // empty second half. EitherWay keeps 1970-1960 in the typed order.
    const Case cases[] = {
        {"1958-2002", SpanOrder::FirstToLast, YearSpan{1958, 2002}, ""},
        {"1960", SpanOrder::FirstToLast, YearSpan{1960, 1960}, ""},
        {"1970-1960", SpanOrder::EitherWay, YearSpan{1970, 1960}, ""},
        {"1970-1960", SpanOrder::FirstToLast, std::nullopt,
         "Period A 1970-1960: the years run backwards, give the first year first"},
        {"1957-1960", SpanOrder::FirstToLast, std::nullopt, "Period A 1957-1960: year 1957 is outside 1958..2002"},
        {"+1960", SpanOrder::FirstToLast, std::nullopt, "Period A wants a year of 1958..2002, got '+1960'"},
        {"0x7a8", SpanOrder::FirstToLast, std::nullopt, "Period A wants a year of 1958..2002, got '0x7a8'"},
        {"1960-", SpanOrder::FirstToLast, std::nullopt, "Period A wants a year of 1958..2002, got ''"},
        {"", SpanOrder::FirstToLast, std::nullopt, "Period A wants a year of 1958..2002, got ''"},
    };
    for (const Case& c : cases) {
        try {
            // Both outcomes are checked: a span returned where a refusal was due differs from
            // nullopt, and a refusal where a span was due fails in the handler.
            EXPECT_EQ(std::optional(ParseTypedYearSpan("Period A", c.Text, c.Order)), c.Span) << c.Text;
        } catch (const InputError& e) {
            EXPECT_FALSE(c.Span) << c.Text;
            EXPECT_STREQ(e.what(), c.Message) << c.Text;
        }
    }
    // The parentheses round the expected span keep its comma from splitting the macro's arguments.
    EXPECT_EQ(ParseTypedYearSpan("--years", "2003-2010", SpanOrder::FirstToLast, {2003, 2010}), (YearSpan{2003, 2010}))
        << "another source's years";
}

TEST(TypedInput, WholeNumbersAreASignAndDigitsOnly) {
    // Unlike a spin field, a plus sign is refused here.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"48", 48},           {"-25", -25},       {"+5", std::nullopt},          {"48.0", std::nullopt},
        {" 4", std::nullopt}, {"", std::nullopt}, {"99999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(ParseWholeNumber(text), value) << text;
}

}  // namespace
}  // namespace cie
