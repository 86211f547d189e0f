// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Monthly and whole-period statistics of one grid cell over one or more years.
#include <array>
#include <cstdint>

#include "engine/year_grid.h"

namespace cie {

// One value per month, indexed by the month number 1..12.
template <typename T>
struct MonthArray {
    std::array<T, 12> Values{};
    T& operator[](int month) { return Values[static_cast<std::size_t>(month - 1)]; }
    const T& operator[](int month) const { return Values[static_cast<std::size_t>(month - 1)]; }
};

// Sums in kJ/m2 as 64-bit floats; doses, minima, maxima and averages as
// 32-bit floats like the grid. While accumulating, sums are plain sums; after
// FinishStatistics, MonthSum/TotalSum are averages over the years and
// MonthAvg/TotalAvg average daily doses. 9999 / -9999 mean "no valid dose".
struct StatisticsRecord {
    std::int32_t TotalCount = 0;
    double TotalSum = 0;
    float TotalAvg = 0;
    float TotalMax = 0;
    float TotalMin = 0;
    MonthArray<std::int32_t> MonthCount{};
    MonthArray<double> MonthSum{};
    MonthArray<float> MonthAvg{};
    MonthArray<float> MonthMax{};
    MonthArray<float> MonthMin{};
    std::int32_t YearCount = 0;             // years the run covers, set by the caller
    MonthArray<std::int32_t> MonthYears{};  // years whose day 1 of the month was valid
};

// The four figures of one row of the table: a month's, or the period's.
struct RowFigures {
    double Sum;  // the (average) monthly or annual sum
    float Avg;   // average daily dose
    float Min;
    float Max;
};
inline RowFigures MonthFigures(const StatisticsRecord& s, int month) {
    return {s.MonthSum[month], s.MonthAvg[month], s.MonthMin[month], s.MonthMax[month]};
}
inline RowFigures PeriodFigures(const StatisticsRecord& s) { return {s.TotalSum, s.TotalAvg, s.TotalMin, s.TotalMax}; }

// YearCount and every month figure back to start values; totals untouched.
void ResetStatistics(StatisticsRecord& s);
// Month figures but MonthYears, and every total, back to start values.
void ResetTotals(StatisticsRecord& s);
// Adds one valid dose (> 0) of day d of month m, in the order of a visit.
inline void AddValidDose(StatisticsRecord& s, int m, int d, float v) {
    if (d == 1) ++s.MonthYears[m];
    ++s.TotalCount;
    ++s.MonthCount[m];
    s.TotalSum += static_cast<double>(v);
    s.MonthSum[m] += static_cast<double>(v);
    if (v > s.TotalMax) s.TotalMax = v;
    if (v > s.MonthMax[m]) s.MonthMax[m] = v;
    if (v < s.TotalMin) s.TotalMin = v;
    if (v < s.MonthMin[m]) s.MonthMin[m] = v;
}

// Both resets, as every run of the statistics begins: every field to its
// start value, YearCount 0.
void ResetRun(StatisticsRecord& s);
// A record at the start of a run over `yearCount` years.
StatisticsRecord StartOfRun(std::int32_t yearCount);
// lastYear - firstYear + 1, in 64 bits on the way so that no span of 32-bit
// years overflows (a backward span gives 0 or less).
inline std::int32_t YearsInSpan(std::int32_t firstYear, std::int32_t lastYear) {
    return static_cast<std::int32_t>(std::int64_t{lastYear} - firstYear + 1);
}
// Adds one cell's year, month by month and day by day. Only doses > 0 count.
void AccumulateCell(StatisticsRecord& s, const CellDoses& doses);
// Adds the year held in `grid` at one cell. A cell outside the grid adds
// nothing. Only doses > 0 count.
void AccumulateLocation(StatisticsRecord& s, const YearGridArray& grid, std::int32_t lat, std::int32_t lon);
// Sums into averages; run once per accumulation run.
void FinishStatistics(StatisticsRecord& s);

}  // namespace cie
