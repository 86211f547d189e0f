// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/rule_options.h"

#include <charconv>
#include <cmath>

#include "viewer/typed_input.h"

namespace cie::cli {

namespace {

// Builds the rules of the analyses from the options given on the command line. It starts from a
// default ClimateRules and overwrites one field for each option present, so an absent option keeps
// its default. The text passes through one of three checks: a whole number within inclusive
// limits, a finite dose of 0 or more, or one word of a short list. Each check throws InputError
// naming the option, so the first bad value ends the parse and no half-filled rules are returned.
int WholeIn(std::string_view option, const std::string& text, int low, int high, std::string_view what) {
    const std::optional<int> n = ParseWholeNumber(text);
    if (!n || *n < low || *n > high)
        throw InputError{std::string(option) + " wants " + std::string(what) + ", a whole number of " +
                         std::to_string(low) + ".." + std::to_string(high) + ", got '" + text + "'"};
    return *n;
}

double Dose(std::string_view option, const std::string& text) {
    double x = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), x);
    // from_chars stops at the first character it cannot use, so the end test is what refuses
    // "0.05x". It also accepts "inf" and "nan", which isfinite turns away.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(x) || x < 0)
        throw InputError{std::string(option) + " wants a dose in kJ/m2 of 0 or more, such as 0.05, got '" + text + "'"};
    return x;
}

// The comparison is exact, case included. The list of words for the message grows during the
// search, giving "on or off" when neither matches. T has to be named by the caller, as it cannot
// be deduced from nested braces.
template <typename T>
T OneOf(std::string_view option, const std::string& text, std::initializer_list<std::pair<std::string_view, T>> words) {
    std::string names;
    for (const auto& [word, value] : words) {
        if (text == word) return value;
        names += (names.empty() ? "" : " or ") + std::string(word);
    }
    throw InputError{std::string(option) + " wants " + names + ", got '" + text + "'"};
}

}  // namespace

ClimateRules ParseRuleOptions(const GivenOption& given) {
    ClimateRules rules;
    if (const auto t = given("--max-missing-days"))
        rules.MaxMissingDays = WholeIn("--max-missing-days", *t, 0, 30, "the missing days a month may have");
    if (const auto t = given("--max-missing-run"))
        rules.MaxMissingRun =
            WholeIn("--max-missing-run", *t, 0, 30, "the longest run of missing days a month may have");
    // Typed as a percentage, kept as a share: 75 becomes 0.75. The divisor is 100.0 because an
    // integer division would give 0 for everything below 100.
    if (const auto t = given("--min-years"))
        rules.MinYearShare =
            WholeIn("--min-years", *t, 1, 100, "the percentage of the span's years a mean needs") / 100.0;
    if (const auto t = given("--polar-night"))
        rules.PolarNight = OneOf<bool>("--polar-night", *t, {{"on", true}, {"off", false}});
    if (const auto t = given("--polar-night-below")) rules.PolarNightBelow = Dose("--polar-night-below", *t);
    if (const auto t = given("--min-coverage"))
        rules.MinCoverage =
            WholeIn("--min-coverage", *t, 1, 100, "the percentage of a region's area a day needs") / 100.0;
    if (const auto t = given("--serial-correction"))
        rules.Serial = OneOf<SerialCorrelation>(
            "--serial-correction", *t, {{"none", SerialCorrelation::None}, {"hamed-rao", SerialCorrelation::HamedRao}});
    return rules;
}

}  // namespace cie::cli
