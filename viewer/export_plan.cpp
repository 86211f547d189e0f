// SPDX-License-Identifier: GPL-3.0-or-later
// What the three exports share before any file is touched: the proposed
// name and the request.
#include "text/calendar.h"
#include "text/number_format.h"
#include "viewer/export_commands.h"
#include "viewer/location.h"

namespace cie {

namespace {

// Turns the controls and the viewer state into an export's proposed file name and its request.
// PlanExport offers the name in the save dialog and reads the controls for the request only after
// a path was chosen. On the way it changes ExportFileName and Separator in the state, which
// outlast the call.
std::string Plain(std::int64_t value) { return IntField(value, 0); }

std::string FileNamePrefix(ExportKind kind) {
    switch (kind) {
        case ExportKind::MonthlyStatistic: return "Monthly_stat_";
        case ExportKind::DailySums: return "Daily_sums_";
        case ExportKind::MonthlySums: return "Monthly_sums_";
    }
    return {};
}

// An impossible date such as 31 February stops the two sums exports but not a Monthly statistic,
// whose request keeps its default dates.
bool EncodesDates(ExportKind kind) { return kind != ExportKind::MonthlyStatistic; }

std::string DatePart(const View& view, Spin day, Spin month, Spin year) {
    return Plain(view.SpinValue(day)) + "_" + Plain(view.SpinValue(month)) + "_" + Plain(view.SpinValue(year));
}

// EncodeDate takes year, month, day: the reverse of this helper's own order.
std::int32_t DateOf(const View& view, Spin day, Spin month, Spin year) {
    return EncodeDate(view.SpinValue(year), view.SpinValue(month), view.SpinValue(day));
}

}  // namespace

std::string ProposeExportFileName(const ViewerState& state, const View& view, ExportKind kind) {
    const std::string start = DatePart(view, Spin::StartDay, Spin::StartMonth, Spin::StartYear);
    // A one-year table is named after its start date twice.
    const bool oneYearTable = kind == ExportKind::MonthlyStatistic && state.SingleYearView;
    const std::string end = oneYearTable ? start : DatePart(view, Spin::EndDay, Spin::EndMonth, Spin::EndYear);
    const CellPlace cell = ChosenCell(state.Reader.Source(), view);
    return FileNamePrefix(kind) + start + "-" + end + "_" + DegreesText(cell.Lon) + "E" + DegreesText(cell.Lat) +
           "N.csv";
}

std::optional<ExportRequest> PlanExport(ViewerState& state, View& view, ExportKind kind) {
    state.ExportFileName = ProposeExportFileName(state, view, kind);
    const std::optional<std::string> chosen = view.AskSavePath(state.ExportFileName);
    if (!chosen) return std::nullopt;
    // Path and separator are stored before the dates are encoded, so both stay changed in the
    // state when EncodeDate throws.
    state.ExportFileName = *chosen;
    state.Separator.assign(1, view.SemicolonSelected() ? ';' : ',');
    ExportRequest request;
    request.Kind = kind;
    request.Path = *chosen;
    request.Separator = state.Separator;
    request.Cell = ChosenCell(state.Reader.Source(), view);
    if (EncodesDates(kind)) {
        request.StartDate = DateOf(view, Spin::StartDay, Spin::StartMonth, Spin::StartYear);
        request.EndDate = DateOf(view, Spin::EndDay, Spin::EndMonth, Spin::EndYear);
    }
    // Filled for every kind, even where no dates are encoded.
    request.FirstYear = view.SpinValue(Spin::StartYear);
    request.LastYear = view.SpinValue(Spin::EndYear);
    return request;
}

}  // namespace cie
