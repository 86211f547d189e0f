// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Monthly statistic: the statistics record as a CSV table.
#include <ostream>
#include <string_view>

#include "engine/statistics.h"

namespace cie {

// Everything after the first line: the header row, 12 month rows and the
// "YEAR" row of `s` as it stands, cells of 16 characters. Reads nothing else.
void WriteMonthlyStatistic(std::ostream& out, const StatisticsRecord& s, std::string_view separator);

}  // namespace cie
