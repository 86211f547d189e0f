// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/statistics.h"

namespace cie {

namespace {

// Leaves MonthYears alone; ResetStatistics clears it separately, since ResetTotals must not.
void ResetMonths(StatisticsRecord& s) {
    for (int m = 1; m <= kMonths; ++m) {
        s.MonthCount[m] = 0;
        s.MonthSum[m] = 0;
        s.MonthAvg[m] = 0;
        // Start values beyond the expected doses, so that the first one replaces both: after a
        // single dose of 250, maximum and minimum are 250.
        s.MonthMax[m] = -9999.0f;
        s.MonthMin[m] = 9999.0f;
    }
}

}  // namespace

void ResetStatistics(StatisticsRecord& s) {
    s.YearCount = 0;
    for (int m = 1; m <= kMonths; ++m) s.MonthYears[m] = 0;
    ResetMonths(s);
}

void ResetTotals(StatisticsRecord& s) {
    ResetMonths(s);
    s.TotalCount = 0;
    s.TotalSum = 0;
    s.TotalAvg = 0;
    s.TotalMax = -9999.0f;
    s.TotalMin = 9999.0f;
}

void ResetRun(StatisticsRecord& s) {
    ResetStatistics(s);
    ResetTotals(s);
}

StatisticsRecord StartOfRun(std::int32_t yearCount) {
    StatisticsRecord s;
    ResetRun(s);
    // Set after ResetRun, which puts YearCount back to 0.
    s.YearCount = yearCount;
    return s;
}

namespace {

// Every day of the year in the order of a visit, month by month; only doses
// > 0 count. `doseAt(month, day)` gives the day's dose.
template <typename DoseAt>
void AccumulateDays(StatisticsRecord& s, const DoseAt& doseAt) {
    for (int m = 1; m <= kMonths; ++m) {
        // Runs to kDays in every month without asking the calendar; a slot past the month's end
        // counts only if it holds a positive value.
        for (int d = 1; d <= kDays; ++d) {
            const float v = doseAt(m, d);
            if (v > 0.0f) AddValidDose(s, m, d, v);
        }
    }
}

}  // namespace

void AccumulateCell(StatisticsRecord& s, const CellDoses& doses) {
    AccumulateDays(
        s, [&doses](int m, int d) { return doses[static_cast<std::size_t>(m - 1)][static_cast<std::size_t>(d - 1)]; });
}

void AccumulateLocation(StatisticsRecord& s, const YearGridArray& grid, std::int32_t lat, std::int32_t lon) {
    // Checked before the loop, since the grid is then indexed with these coordinates directly.
    if (!IsGridCell(lat, lon)) return;
    AccumulateDays(s, [&grid, lat, lon](int m, int d) { return GridDose(grid, m, d, {lat, lon}); });
}

// Divides in place, so a second call would divide the sums again. A count of 0 skips its division,
// leaving averages at 0 and the extremes at their 9999 marks.
void FinishStatistics(StatisticsRecord& s) {
    for (int m = 1; m <= kMonths; ++m) {
        // The daily average must come before the sum is divided by years: 60 doses totalling 6000
        // over 2 years give an average of 100 and a monthly sum of 3000. In the other order the
        // average would be 50.
        if (s.MonthCount[m] > 0) s.MonthAvg[m] = static_cast<float>(s.MonthSum[m] / s.MonthCount[m]);
        if (s.MonthYears[m] > 0) s.MonthSum[m] = s.MonthSum[m] / s.MonthYears[m];
    }
    if (s.TotalCount > 0) s.TotalAvg = static_cast<float>(s.TotalSum / s.TotalCount);
    // Divides by the years the caller set, including those without a valid dose, whereas a month's
    // sum is divided by its own MonthYears.
    if (s.YearCount > 0) s.TotalSum = s.TotalSum / s.YearCount;
}

}  // namespace cie
