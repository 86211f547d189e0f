/*
 * Carries an export from the proposed file name to an open file holding its first line.
 * BeginExport drives the rest: it builds the name from the view's spin values and cell, asks for
 * the path, then records path, separator and dates in the shared State before it opens the file.
 * That order matters, because the dates are encoded while no file is open yet. The caller writes
 * the body to the same stream and commits it.
 */
#include "export/export_frame.h"

#include "engine/process_state.h"
#include "text/calendar.h"
#include "text/number_format.h"

namespace cie {

namespace {

std::string Plain(int value) { return IntField(value, 0); }

std::string FileNamePrefix(ExportKind kind) {
    switch (kind) {
        case ExportKind::MonthlyStatistic: return "Monthly_stat_";
        case ExportKind::DailySums: return "Daily_sums_";
        case ExportKind::MonthlySums: return "Monthly_sums_";
    }
    // Only a value outside the three enumerators gets here, and it yields an empty prefix.
    return {};
}

// For a monthly statistic BeginExport leaves State.StartDate and State.EndDate as they were.
bool EncodesDates(ExportKind kind) { return kind != ExportKind::MonthlyStatistic; }

std::string DatePart(const View& view, Spin day, Spin month, Spin year) {
    return Plain(view.SpinValue(day)) + "_" + Plain(view.SpinValue(month)) + "_" + Plain(view.SpinValue(year));
}

}  // namespace

std::string ExportTitle(ExportKind kind) {
    switch (kind) {
        case ExportKind::MonthlyStatistic: return "Monthly statistic";
        case ExportKind::DailySums: return "Daily sums";
        case ExportKind::MonthlySums: return "Monthly sums";
    }
    return {};
}

std::string ProposeExportFileName(const View& view, ExportKind kind) {
    const std::string start = DatePart(view, Spin::SEDfrom, Spin::SEMfrom, Spin::SERfrom);
    // A one-year table is named after its start date twice.
    const bool oneYearTable = kind == ExportKind::MonthlyStatistic && State.SingleYearView;
    const std::string end = oneYearTable ? start : DatePart(view, Spin::SEDto, Spin::SEMto, Spin::SERto);
    const Location cell = ClampedLocation(view);
    // A western longitude keeps its minus sign beside the letter E, so longitude -5 and latitude
    // 50 end the name in "-5E50N.csv".
    return FileNamePrefix(kind) + start + "-" + end + "_" + Plain(cell.lon) + "E" + Plain(cell.lat) + "N.csv";
}

std::string ExportFirstLine(ExportKind kind, Location cell) {
    return ExportTitle(kind) + " " + Plain(cell.lon) + "\xB0 [E]" + Plain(cell.lat) + "\xB0 [N] CIE dose [kJ/m2]\r\n";
}

bool BeginExport(View& view, ExportKind kind, ReplacedFileStream& file) {
    State.ExportFileName = ProposeExportFileName(view, kind);
    const std::optional<std::string> chosen = view.AskSavePath(State.ExportFileName);
    if (!chosen) return false;
    State.ExportFileName = *chosen;
    State.Separator.assign(1, view.SemicolonSelected() ? ';' : ',');
    if (EncodesDates(kind)) {
        // If EncodeDate throws here, ExportFileName and Separator have already changed.
        State.StartDate = EncodeDate(view.SpinValue(Spin::SERfrom), view.SpinValue(Spin::SEMfrom), view.SpinValue(Spin::SEDfrom));
        State.EndDate = EncodeDate(view.SpinValue(Spin::SERto), view.SpinValue(Spin::SEMto), view.SpinValue(Spin::SEDto));
    }
    file.Open(State.ExportFileName);
    file.Stream() << ExportFirstLine(kind, ClampedLocation(view));
    return true;
}

}  // namespace cie
