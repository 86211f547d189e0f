// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/export_commands.h"

#include <functional>

#include "export/daily_sums_export.h"
#include "export/monthly_statistic_export.h"
#include "export/monthly_sums_export.h"
#include "io/output_target.h"
#include "viewer/commands.h"
#include "viewer/span_years.h"

namespace cie {

namespace {

// Plans the request, creates the file (throws when it cannot be), writes the
// first line, lets the body write the rest, commits.
void RunExport(ViewerState& state, View& view, ExportKind kind,
               const std::function<void(std::ostream& out, const ExportRequest& request)>& body) {
    const std::optional<ExportRequest> request = PlanExport(state, view, kind);
    if (!request) return;
    OutputTarget file(request->Path, OutputFormat::Csv);
    file.Stream() << ExportFirstLine(kind, request->Cell);
    body(file.Stream(), *request);
    file.Commit();
}

}  // namespace

void ExportMonthlyStatistic(ViewerState& state, View& view) {
    RunExport(state, view, ExportKind::MonthlyStatistic, [&state](std::ostream& out, const ExportRequest& request) {
        WriteMonthlyStatistic(out, state.Statistics, request.Separator);
    });
}

void ExportDailySums(ViewerState& state, View& view) {
    RunExport(state, view, ExportKind::DailySums, [&](std::ostream& out, const ExportRequest& request) {
        // The statistics are not touched: no row uses them, and the record
        // must keep the figures on show for the Monthly statistic export.
        SpanYearReader years(state.Reader, view, request.Cell);
        WriteDailySums(out, request, years.Source());
    });
}

void ExportMonthlySums(ViewerState& state, View& view) {
    RunExport(state, view, ExportKind::MonthlySums, [&](std::ostream& out, const ExportRequest& request) {
        SpanYearReader years(state.Reader, view, request.Cell);
        WriteMonthlySums(out, request, years.Source(), state.Statistics,
                         [&view](const StatisticsRecord& s) { ShowStatistics(s, view); });
    });
}

}  // namespace cie
