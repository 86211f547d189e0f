// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one check of what a user types as numbers and years, for the window's
// fields and cie's command line alike: a whole number is an optional "-" and
// decimal digits; a year is decimal digits only (no sign, no hex) within the
// years of the data; a span is "Y1-Y2" or a single year "Y".
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/year_span.h"

namespace cie {

// Typed text that breaks a rule; what() says which, naming the field,
// without a final period.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An optional "-" and decimal digits within 32 bits, nothing else.
std::optional<int> ParseWholeNumber(std::string_view text);

enum class SpanOrder {
    EitherWay,    // the spin controls: a backward span reads nothing
    FirstToLast,  // a span typed as text: a backward one makes no sense
};

// `text` as a year of `allowed`. `field` names the field alone ("--years",
// "Period A"), `shown` the field with what was typed ("--from 1957-1-1").
// Throws InputError "FIELD wants a year of 1958..2002, got 'TEXT'" or
// "SHOWN: year 1957 is outside 1958..2002".
int ParseTypedYear(std::string_view field, std::string_view shown, std::string_view text,
                   YearSpan allowed = kDataYears);

// Throws InputError "SHOWN: the years run backwards, give the first year
// first" when `order` forbids span.First > span.Last.
void CheckSpanOrder(std::string_view shown, YearSpan span, SpanOrder order);

// "Y1-Y2" or "Y" typed into `field`, each year as ParseTypedYear takes it,
// shown as "FIELD TEXT".
YearSpan ParseTypedYearSpan(std::string_view field, std::string_view text, SpanOrder order,
                            YearSpan allowed = kDataYears);

// "1958-2002", or "1960" for a one-year span.
std::string YearSpanText(YearSpan span);

}  // namespace cie
