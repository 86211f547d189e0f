// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of the analyses (regions, trends, comparisons, climatologies):
// climatological practice, not the statistics table's rules.
//  - A month's value from daily data is missing when 11 or more of its days
//    are missing, or 5 or more in a row (WMO-No. 1203, 2017, 4.4); its mean
//    daily dose is the mean of its days with a value and its sum that mean
//    times the days of the month. A year needs its twelve months.
//  - A mean over years divides by the years whose figure is complete, and
//    is missing when fewer than 80 % of the span's years are (WMO-No. 1203).
//  - Polar night: a day without a valid dose is a dose of 0, not a missing
//    day, where the span's other years hold no dose that calendar day at
//    that cell either, or only doses whose mean lies below a threshold.
//  - A region's day counts only when its cells with a value cover at least
//    80 % of its area.
//  - Days are those of the Gregorian calendar: a line for a day the calendar
//    lacks (30 February) counts nowhere in the analyses.
#include <string>

#include "engine/mann_kendall.h"

namespace cie {

struct ClimateRules {
    int MaxMissingDays = 10;        // a month with more missing days has no value
    int MaxMissingRun = 4;          // nor one with a longer run of missing days
    double MinYearShare = 0.8;      // of the span's years a mean over years needs
    bool PolarNight = true;         // days of polar night count as doses of 0
    double PolarNightBelow = 0.05;  // kJ/m2: the mean dose of the other years below which a day is polar night
    double MinCoverage = 0.8;       // of a region's area with a value for its day to count
    SerialCorrelation Serial = SerialCorrelation::None;  // of the trend tests' variance
    bool operator==(const ClimateRules&) const = default;
};

// The rules in one line, for the files that hold their results: "months
// with at most 10 missing days and no run of 5; means over at least 80 % of
// the years; polar night (mean of other years below 0.05 kJ/m2) as 0;
// region days with at least 80 % of the area; trend tests for independent
// years".
std::string RulesText(const ClimateRules& rules);

// The fewest complete years a mean over `spanYears` years needs.
int MinYearsFor(const ClimateRules& rules, int spanYears);

}  // namespace cie
