// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/year_span.h"

#include <charconv>

#include "engine/year_grid.h"

namespace cie::cli {

namespace {

// Turns the years typed on a command line into checked numbers and spans. ParseYearSpan splits the
// text, sends each part through CheckedYear and then has CheckSpanOrder judge the direction, so
// the order is only compared between two valid years. Every failure is thrown as a UsageError
// holding the finished message.
bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

}  // namespace

int CheckedYear(std::string_view option, std::string_view shown, std::string_view text) {
    int year = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
    // from_chars would take "-5", so the digit test refuses the sign. A number too large for an
    // int, such as 99999999999, passes the digit test and is caught by the error code.
    if (!AllDigits(text) || ec != std::errc{} || end != text.data() + text.size())
        throw UsageError{std::string(option) + " wants a year of " + std::to_string(kFirstDataYear) + ".." +
                         std::to_string(kLastDataYear) + ", got '" + std::string(text) + "'"};
    if (year < kFirstDataYear || year > kLastDataYear)
        throw UsageError{std::string(shown) + ": year " + std::to_string(year) + " is outside " +
                         std::to_string(kFirstDataYear) + ".." + std::to_string(kLastDataYear)};
    return year;
}

void CheckSpanOrder(std::string_view shown, YearSpan span, SpanOrder order) {
    // Equal years pass in either mode; 1990-1980 is refused only under FirstToLast.
    if (order == SpanOrder::FirstToLast && span.First > span.Last)
        throw UsageError{std::string(shown) + ": the years run backwards, give the first year first"};
}

YearSpan ParseYearSpan(std::string_view option, std::string_view text, SpanOrder order) {
    const std::string shown = std::string(option) + " " + std::string(text);
    // Splits at the first dash: "1960-1970" gives characters 0 to 3 and those from 5 on. "1960-"
    // leaves an empty second part and "1960-1970-1980" leaves "1970-1980", and CheckedYear refuses
    // both.
    const std::size_t dash = text.find('-');
    YearSpan span;
    if (dash == std::string_view::npos) {
        span.First = span.Last = CheckedYear(option, shown, text);
    } else {
        span.First = CheckedYear(option, shown, text.substr(0, dash));
        span.Last = CheckedYear(option, shown, text.substr(dash + 1));
    }
    CheckSpanOrder(shown, span, order);
    return span;
}

std::string SpanText(YearSpan span) {
    const std::string first = std::to_string(span.First);
    return span.First == span.Last ? first : first + "-" + std::to_string(span.Last);
}

}  // namespace cie::cli
