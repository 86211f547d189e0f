#pragma once
// The three CSV exports and their shared opening. Output bytes: the degree
// sign is the single byte 0xB0, every line ends with CR LF.
#include <string>

#include "viewer/view.h"

namespace cie {

enum class ExportKind { MonthlyStatistic, DailySums, MonthlySums };

// The proposed bare file name, e.g. "Daily_sums_1_1_1958-31_12_2002_0E50N.csv".
std::string ProposeExportFileName(const View& view, ExportKind kind);

void BitBtn5Click(View& view);  // Monthly statistic
void BitBtn6Click(View& view);  // Daily sums
void BitBtn7Click(View& view);  // Monthly sums

}  // namespace cie
