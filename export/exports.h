// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The three CSV exports. Each command plans its request (proposed name, save
// dialog, separator, cell, dates, span), then a writer gets exactly its
// inputs and streams the file row by row, so memory stays flat whatever the
// span. Output bytes: the degree sign is the single byte 0xB0, every line
// ends with CR LF.
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "engine/statistics.h"
#include "viewer/location.h"
#include "viewer/span_years.h"
#include "viewer/view.h"
#include "viewer/viewer_state.h"

namespace cie {

enum class ExportKind { MonthlyStatistic, DailySums, MonthlySums };

// What one export writes, fixed before the file is touched.
struct ExportRequest {
    ExportKind Kind = ExportKind::MonthlyStatistic;
    std::string Path;       // as the save dialog returned it
    std::string Separator;  // ";" or ","
    Location Cell;          // clamped into the grid
    // Day counts, only compared; set for the two sums exports only.
    std::int32_t StartDate = 0;
    std::int32_t EndDate = 0;
    // The span of years the sums exports read, in the controls' order (none
    // when the end year lies before the start year).
    std::int64_t FirstYear = 0;
    std::int64_t LastYear = 0;
};

// "Monthly statistic", "Daily sums" or "Monthly sums".
std::string ExportTitle(ExportKind kind);

// The proposed bare file name, e.g. "Daily_sums_1_1_1958-31_12_2002_0E50N.csv";
// a one-year Monthly statistic table names its start date twice.
std::string ProposeExportFileName(const ViewerState& state, const View& view, ExportKind kind);

// The first line, CR LF included, e.g.
// "Daily sums 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\n".
std::string ExportFirstLine(ExportKind kind, Location cell);

// In this order: state.ExportFileName := the proposed name; the dialog; on
// cancel, nothing with nothing else changed. Else state.ExportFileName := the
// chosen path, state.Separator from the view, for the two sums the start and
// end dates (an impossible date throws InvalidDateEncode() before any file is
// touched), and the request.
std::optional<ExportRequest> PlanExport(ViewerState& state, View& view, ExportKind kind);

// The writers: everything after the first line.
// Header row, 12 month rows and the "YEAR" row of `s` as it stands, cells of
// 16 characters. Reads nothing else.
void WriteMonthlyStatistic(std::ostream& out, const StatisticsRecord& s, std::string_view separator);
// Header row, then the stored dose of every day from StartDate to EndDate at
// the cell, reading the span one year at a time, each pass dated with its
// own year.
void WriteDailySums(std::ostream& out, const ExportRequest& request, SpanYearReader& years);
// Header row, then for every year of the span that year's statistics of each
// month whose last day lies in StartDate..EndDate. `s` ends as the last
// year's finished statistics; `yearFinished` is called with it after each year.
void WriteMonthlySums(std::ostream& out, const ExportRequest& request, SpanYearReader& years, StatisticsRecord& s,
                      const std::function<void(const StatisticsRecord&)>& yearFinished);

// The commands. A file that cannot be written throws "Unable to write to
// PATH: REASON" (before any year is read when it cannot be created); an
// existing file is replaced only once the whole export was written.
void ExportMonthlyStatistic(ViewerState& state, View& view);
void ExportDailySums(ViewerState& state, View& view);
void ExportMonthlySums(ViewerState& state, View& view);

}  // namespace cie
