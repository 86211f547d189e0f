// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/typed_input.h"

#include <charconv>

namespace cie {

namespace {

// Parses typed years and spans of years strictly, and words the errors for the user.
// ParseTypedYearSpan cuts the text at its dash, sends each part through ParseTypedYear for form
// and range, and then checks the order. Bad input leaves as an InputError, except in
// ParseWholeNumber, which returns nothing.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

std::string RangeText(YearSpan allowed) { return std::to_string(allowed.First) + ".." + std::to_string(allowed.Last); }

}  // namespace

// The whole text must be the number: "-5" gives -5, while "+5", " 5", "12a" and a number too large
// for int give nothing.
std::optional<int> ParseWholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int ParseTypedYear(std::string_view field, std::string_view shown, std::string_view text, YearSpan allowed) {
    int year = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
    // from_chars alone would accept "-5", hence the digit check. A year too large for int also
    // ends here, as there is no value to compare with the range.
    if (!AllDigits(text) || ec != std::errc{} || end != text.data() + text.size())
        throw InputError{std::string(field) + " wants a year of " + RangeText(allowed) + ", got '" + std::string(text) +
                         "'"};
    if (!Covers(allowed, year))
        throw InputError{std::string(shown) + ": year " + std::to_string(year) + " is outside " + RangeText(allowed)};
    return year;
}

void CheckSpanOrder(std::string_view shown, YearSpan span, SpanOrder order) {
    if (order == SpanOrder::FirstToLast && span.First > span.Last)
        throw InputError{std::string(shown) + ": the years run backwards, give the first year first"};
}

YearSpan ParseTypedYearSpan(std::string_view field, std::string_view text, SpanOrder order, YearSpan allowed) {
    const std::string shown = std::string(field) + " " + std::string(text);
    // Only the first dash splits. "2000-" leaves an empty second part and "2000-2002-2004" leaves
    // "2002-2004"; ParseTypedYear refuses both.
    const std::size_t dash = text.find('-');
    YearSpan span;
    if (dash == std::string_view::npos) {
        span.First = span.Last = ParseTypedYear(field, shown, text, allowed);
    } else {
        span.First = ParseTypedYear(field, shown, text.substr(0, dash), allowed);
        span.Last = ParseTypedYear(field, shown, text.substr(dash + 1), allowed);
    }
    CheckSpanOrder(shown, span, order);
    return span;
}

// A span of one year is written as that year alone, "2004" rather than "2004-2004".
std::string YearSpanText(YearSpan span) {
    const std::string first = std::to_string(span.First);
    return span.First == span.Last ? first : first + "-" + std::to_string(span.Last);
}

}  // namespace cie
