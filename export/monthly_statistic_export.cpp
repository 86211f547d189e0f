// Monthly statistic (BitBtn5): the statistics record as a CSV table.
#include "engine/process_state.h"
#include "export/export_bodies.h"
#include "export/export_frame.h"
#include "text/number_format.h"
#include "text/text_helpers.h"

namespace cie {

namespace {

constexpr int kCellWidth = 16;

std::string Cell(double value) { return PadLeft(FormatDose(value), kCellWidth, ' '); }

void WriteRow(std::ostream& out, const std::string& label, const std::string& sep, double sum, float avg, float min, float max) {
    out << label << sep << ' ' << Cell(sum) << sep << Cell(static_cast<double>(avg)) << sep << Cell(static_cast<double>(min))
        << sep << Cell(static_cast<double>(max)) << "\r\n";
}

}  // namespace

void WriteMonthlyStatistic(std::ostream& out, const StatisticsRecord& s, const std::string& sep) {
    out << "  MONTH\\DOSE" << sep << " AVG MONT. SUM" << sep << " AVG DAILY SUM" << sep << " MIN DAILY SUM" << sep
        << " MAX DAILY SUM\r\n";
    for (int m = 1; m <= 12; ++m) WriteRow(out, IntField(m, 4), sep, s.MonthSum[m], s.MonthAvg[m], s.MonthMin[m], s.MonthMax[m]);
    WriteRow(out, "YEAR", sep, s.TotalSum, s.TotalAvg, s.TotalMin, s.TotalMax);
}

void BitBtn5Click(View& view) {
    RunExport(view, ExportKind::MonthlyStatistic,
              [](std::ostream& out) { WriteMonthlyStatistic(out, State.Statistics, State.Separator); });
}

}  // namespace cie
