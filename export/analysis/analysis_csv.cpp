// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/analysis/analysis_csv.h"

#include <charconv>
#include <ostream>

#include "engine/grid_climatology.h"

namespace cie {

namespace {

template <typename T>
std::string Shortest(T x) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    return std::string(text, end);
}

const char* MonthLabel(int m) {
    static const char* const kLabels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "YEAR"};
    return kLabels[m - 1];
}

void WriteFigures(std::ostream& out, bool counted, double sum, float avg, float min, float max) {
    if (!counted) {
        out << ",,,,\n";
        return;
    }
    out << ',' << Shortest(sum) << ',' << Shortest(avg) << ',' << Shortest(min) << ',' << Shortest(max) << '\n';
}

void WriteTrend(std::ostream& out, const TrendFigures& f) {
    out << ',' << Shortest(f.Values) << ',' << CsvNumber(f.Slope) << ',' << CsvNumber(f.SlopeLow) << ','
        << CsvNumber(f.SlopeHigh) << ',' << CsvNumber(f.TheilSen) << ',' << CsvNumber(f.MannKendallP) << '\n';
}

void WriteChange(std::ostream& out, const SumChange& c) {
    out << ',' << CsvNumber(c.A) << ',' << CsvNumber(c.B) << ',' << CsvNumber(c.Difference) << '\n';
}

constexpr const char* kTrendFields =
    "month,values,ls_slope_per_decade,ls_slope_low,ls_slope_high,theil_sen_per_decade,mann_kendall_p";

// Every cell in the order of the grid-stats files: latitude, then longitude.
template <typename PerCell>
void ForEachCell(PerCell&& perCell) {
    for (int lat = kFirstLat; lat <= kLastLat; ++lat)
        for (int lon = kFirstLon; lon <= kLastLon; ++lon)
            perCell(lat, lon, static_cast<std::size_t>(GridCellIndex(lat, lon)));
}

// A place's rows: its figures of the twelve months, then of the year.
template <typename Place, typename WriteRow>
void ForEachMonthThenYear(const Place& place, WriteRow&& writeRow) {
    for (int m = 1; m <= 12; ++m) writeRow(MonthLabel(m), place.Month[m]);
    writeRow(MonthLabel(13), place.Annual);
}

}  // namespace

std::string CsvNumber(std::optional<double> x) { return x ? Shortest(*x) : std::string(); }
std::string CsvNumber(std::optional<float> x) { return x ? Shortest(*x) : std::string(); }

void WriteRegionStatsCsv(std::ostream& out, const StatisticsRecord& s) {
    out << "month,avg_monthly_sum,avg_daily_sum,min_daily_sum,max_daily_sum\n";
    for (int m = 1; m <= 12; ++m) {
        out << MonthLabel(m);
        WriteFigures(out, s.MonthCount[m] > 0, s.MonthSum[m], s.MonthAvg[m], s.MonthMin[m], s.MonthMax[m]);
    }
    out << MonthLabel(13);
    WriteFigures(out, s.TotalCount > 0, s.TotalSum, s.TotalAvg, s.TotalMin, s.TotalMax);
}

void WriteRegionDailyCsv(std::ostream& out, std::span<const RegionDay> days) {
    out << "year,month,day,dose\n";
    for (const RegionDay& d : days)
        out << Shortest(d.Year) << ',' << Shortest(d.Month) << ',' << Shortest(d.Day) << ',' << CsvNumber(d.Dose)
            << '\n';
}

void WritePlaceTrendsCsv(std::ostream& out, const PlaceTrends& trends) {
    out << kTrendFields << '\n';
    ForEachMonthThenYear(trends, [&](const char* month, const TrendFigures& f) {
        out << month;
        WriteTrend(out, f);
    });
}

void WriteGridTrendsCsv(std::ostream& out, std::span<const PlaceTrends> trends) {
    out << "lat,lon," << kTrendFields << '\n';
    ForEachCell([&](int lat, int lon, std::size_t at) {
        ForEachMonthThenYear(trends[at], [&](const char* month, const TrendFigures& f) {
            out << Shortest(lat) << ',' << Shortest(lon) << ',' << month;
            WriteTrend(out, f);
        });
    });
}

void WriteComparisonCsv(std::ostream& out, std::span<const CellChange> changes) {
    out << "lat,lon,month,a_avg_sum,b_avg_sum,b_minus_a\n";
    ForEachCell([&](int lat, int lon, std::size_t at) {
        ForEachMonthThenYear(changes[at], [&](const char* month, const SumChange& c) {
            out << Shortest(lat) << ',' << Shortest(lon) << ',' << month;
            WriteChange(out, c);
        });
    });
}

}  // namespace cie
