// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/climate_rules.h"

#include <charconv>
#include <cmath>

namespace cie {

namespace {

std::string Number(double x) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    return std::string(text, end);
}

std::string Percent(double share) { return Number(std::round(share * 1000) / 10) + " %"; }

}  // namespace

std::string RulesText(const ClimateRules& rules) {
    std::string text = "months with at most " + std::to_string(rules.MaxMissingDays) + " missing days and no run of " +
                       std::to_string(rules.MaxMissingRun + 1) + " (WMO-No. 1203); means over at least " +
                       Percent(rules.MinYearShare) + " of the years; ";
    text += rules.PolarNight
                ? "polar night (mean of the other years below " + Number(rules.PolarNightBelow) + " kJ/m2) as 0"
                : "no day without a dose counted as 0";
    text += "; region days with at least " + Percent(rules.MinCoverage) + " of the area; trend tests ";
    return text + (rules.Serial == SerialCorrelation::HamedRao ? "with the Hamed-Rao correction for serial correlation"
                                                               : "for independent years");
}

int MinYearsFor(const ClimateRules& rules, int spanYears) {
    // The smallest whole number of years at or above the share; a hair of
    // rounding must not ask for one year more (0.8 * 45 is 36, not 36.0000001).
    return static_cast<int>(std::ceil(rules.MinYearShare * spanYears - 1e-9));
}

}  // namespace cie
