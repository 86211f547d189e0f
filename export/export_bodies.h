#pragma once
// What each export writes after the first line. They stream row by row, so
// memory stays flat whatever the span; every line ends with CR LF.
#include <ostream>

#include "engine/statistics.h"
#include "viewer/view.h"

namespace cie {

// Header row, 12 month rows and the "YEAR" row of `s` as it stands, cells of
// 16 characters, fields separated by `separator`. Reads nothing else.
void WriteMonthlyStatistic(std::ostream& out, const StatisticsRecord& s, const std::string& separator);

// Header row, then the dose of every day from State.StartDate to
// State.EndDate at the chosen cell, reading SERfrom..SERto one year at a
// time, each pass dated with its own year. Leaves State.Statistics alone.
void WriteDailySums(std::ostream& out, View& view);

// Header row, then for every year of SERfrom..SERto that year's statistics
// of each month whose last day lies in StartDate..EndDate. The table follows
// year by year; State.Statistics ends as the last year's.
void WriteMonthlySums(std::ostream& out, View& view);

}  // namespace cie
