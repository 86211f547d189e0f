// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_names.h"

#include "text/number_format.h"
#include "viewer/location.h"

namespace cie {

namespace {

// Puts together the file names proposed for pictures and tables from the dates, cells, regions and
// year spans they show. Small helpers write one part each, and the Propose functions join the
// parts with a prefix and a suffix. Dates are read from the view during the call, so a name
// follows the controls. The trend and change tables take their picture's name and change only the
// suffix.
std::string Plain(int value) { return IntField(value, 0); }

std::string DatePart(const View& view, Spin day, Spin month, Spin year) {
    std::string date = Plain(view.SpinValue(day));
    date += '_';
    date += Plain(view.SpinValue(month));
    date += '_';
    date += Plain(view.SpinValue(year));
    return date;
}

std::string StartDate(const View& view) { return DatePart(view, Spin::StartDay, Spin::StartMonth, Spin::StartYear); }

// Longitude comes first in the text although latitude is the first argument: CellPart(50, 0) gives
// 0E50N. The letters are fixed, so a negative longitude is not turned into W.
std::string CellPart(int lat, int lon) {
    std::string part = Plain(lon);
    part += 'E';
    part += Plain(lat);
    part += 'N';
    return part;
}

// Takes the cell from ClampedLocation rather than from the spin controls directly.
std::string CellPart(const View& view) {
    const GridCell cell = ClampedLocation(view);
    return CellPart(cell.Lat, cell.Lon);
}

std::string SpanPart(YearSpan span) {
    std::string part = Plain(span.First);
    part += '-';
    part += Plain(span.Last);
    return part;
}

// The switch has no default, so a compiler can warn when a new kind lacks a prefix; the return
// after it covers a value outside the enumeration.
const char* PrefixOf(ChartKind kind) {
    switch (kind) {
        case ChartKind::MonthlySums: return "Monthly_sums_chart_";
        case ChartKind::DailyRange: return "Daily_dose_chart_";
        case ChartKind::DailyDoses: return "Daily_doses_chart_";
        case ChartKind::AnnualSums: return "Annual_sums_chart_";
    }
    return "Chart_";
}

}  // namespace

// Appended piece by piece: g++ 12 warns falsely about chains of + here.
std::string ProposeMapPictureName(const View& view) {
    std::string name = "Map_";
    name += StartDate(view);
    name += '_';
    name += CellPart(view);
    name += ".png";
    return name;
}

// The centre goes through DegreesText because CellPart takes whole degrees only. The view supplies
// just the date here.
std::string ProposeMapPictureName(const View& view, const CellPlace& cell) {
    std::string name = "Map_";
    name += StartDate(view);
    name += '_';
    name += DegreesText(cell.Lon);
    name += 'E';
    name += DegreesText(cell.Lat);
    name += "N.png";
    return name;
}

// South 45, north 55, west 5 and east 15 give 5E45N_15E55N after the date.
std::string ProposeRegionPictureName(const View& view, const Region& region) {
    std::string name = "Region_";
    name += StartDate(view);
    name += '_';
    name += CellPart(region.South, region.West);
    name += '_';
    name += CellPart(region.North, region.East);
    name += ".png";
    return name;
}

std::string ProposeTrendPictureName(YearSpan span) {
    std::string name = "Trend_";
    name += SpanPart(span);
    name += ".png";
    return name;
}

// Period A is named first, although the map shows B against A: 1958-1967 and 1993-2002 give
// Compare_1958-1967_1993-2002.png.
std::string ProposeComparePictureName(YearSpan a, YearSpan b) {
    std::string name = "Compare_";
    name += SpanPart(a);
    name += '_';
    name += SpanPart(b);
    name += ".png";
    return name;
}

std::string ProposeChartPictureName(const View& view, ChartKind kind) {
    std::string name = PrefixOf(kind);
    name += StartDate(view);
    if (kind != ChartKind::DailyDoses) {
        name += '-';
        name += DatePart(view, Spin::EndDay, Spin::EndMonth, Spin::EndYear);
    }
    name += '_';
    name += CellPart(view);
    name += ".png";
    return name;
}

namespace {

// Nothing is put between prefix and the first cell, so prefix must bring its own closing
// underscore.
std::string RegionSpanName(const char* prefix, const Region& region, YearSpan span) {
    std::string name = prefix;
    name += CellPart(region.South, region.West);
    name += '_';
    name += CellPart(region.North, region.East);
    name += '_';
    name += SpanPart(span);
    name += ".csv";
    return name;
}

// The picture's name with the suffix of a table.
std::string AsTable(std::string pictureName) {
    // Swaps the last four characters without looking at them, so the name must end in a dot and
    // three letters, as the picture names here do with .png.
    pictureName.replace(pictureName.size() - 4, 4, ".csv");
    return pictureName;
}

}  // namespace

std::string ProposeRegionStatsName(const Region& region, YearSpan span) {
    return RegionSpanName("Region_stats_", region, span);
}
std::string ProposeRegionDailyName(const Region& region, YearSpan span) {
    return RegionSpanName("Region_daily_", region, span);
}
std::string ProposeTrendTableName(YearSpan span) { return AsTable(ProposeTrendPictureName(span)); }
std::string ProposeChangeFieldName(YearSpan a, YearSpan b) { return AsTable(ProposeComparePictureName(a, b)); }

}  // namespace cie
