// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A month's and a year's values at one place (a cell or a region) from its
// daily doses, by the rules of the analyses (engine/climate_rules.h).
#include <cstdint>
#include <limits>
#include <optional>

#include "engine/climate_rules.h"
#include "engine/statistics.h"

namespace cie {

// One month of one year at one place while its days are added: the doses
// with a value (> 0, or 0 for a day of polar night at a region) and which
// calendar days had none.
struct MonthTally {
    double Sum = 0;  // kJ/m2, of the days with a value
    float Min = std::numeric_limits<float>::infinity();
    float Max = -std::numeric_limits<float>::infinity();
    std::uint32_t NoValue = 0;  // bit d - 1: day d had no value
};

// Adds day `day` (1..31) of the month: its dose, or no value.
inline void AddDay(MonthTally& t, int day, std::optional<float> dose) {
    if (!dose) {
        t.NoValue |= std::uint32_t{1} << (day - 1);
        return;
    }
    t.Sum += static_cast<double>(*dose);
    if (*dose < t.Min) t.Min = *dose;
    if (*dose > t.Max) t.Max = *dose;
}

// What the rules make of a month.
struct MonthValue {
    bool Complete = false;  // it has a value: few enough missing days
    int MissingDays = 0;
    int PolarNightDays = 0;  // days without a dose that count as 0
    double Sum = 0;          // kJ/m2: MeanDaily x the days of the month
    double MeanDaily = 0;    // kJ/m2: over the days with a value (polar night as 0)
    float Min = 0, Max = 0;  // of those days
};

// The month of `days` days from its tally; `polarNight` marks the days
// (bit d - 1) that count as 0 when they had no value.
MonthValue FinishMonth(const MonthTally& tally, std::uint32_t polarNight, int days, const ClimateRules& rules);

// The longest run of set bits in `days`.
int LongestRun(std::uint32_t days);

// One year at one place. Annual, when all twelve months are complete: the
// sum of their sums, and the mean daily dose of the year's days.
struct YearValues {
    std::int32_t Year = 0;
    MonthArray<MonthValue> Month{};
    std::optional<double> Annual;
    std::optional<double> AnnualMeanDaily;
    float AnnualMin = 0, AnnualMax = 0;
};

// The year's annual figures from its twelve months as they stand, its
// months as long as `monthDays` says ([month]: the days of its calendar),
// or as the Gregorian calendar's.
void FinishYear(YearValues& year, const MonthArray<int>& monthDays);
void FinishYear(YearValues& year);

}  // namespace cie
