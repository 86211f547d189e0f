// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one check of the years a command line names, for the dates of the
// steps and the --years of the whole-grid subcommands alike: a year is
// decimal digits only (no sign, no hex) within the years of the data.
#include <string>
#include <string_view>

namespace cie::cli {

struct UsageError {
    std::string Message;  // without "cie: "
};

struct YearSpan {
    int First = 0;
    int Last = 0;
};

enum class SpanOrder {
    EitherWay,    // the steps: a backward span reads nothing, as the window does
    FirstToLast,  // the subcommands: a file over a backward span makes no sense
};

// `text` as a year of 1958..2002. `shown` names the argument in messages,
// e.g. "--from 1957-1-1"; `option` is the option alone. Throws UsageError.
int CheckedYear(std::string_view option, std::string_view shown, std::string_view text);

// Throws UsageError when `order` forbids first > last.
void CheckSpanOrder(std::string_view shown, YearSpan span, SpanOrder order);

// "Y1-Y2" or a single year "Y" as the value of `option`, both checked as above.
YearSpan ParseYearSpan(std::string_view option, std::string_view text, SpanOrder order);

// "1958-2002", or "1960" for a one-year span.
std::string SpanText(YearSpan span);

}  // namespace cie::cli
