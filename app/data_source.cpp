// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_source.h"

#include <QFileInfo>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/netcdf_years.h"
#include "engine/year_grid.h"
#include "text/number_format.h"
#include "text/synthetic_marker.h"

namespace cie {

namespace {

// Words the line that names the data set and shows it in a label. DataSourceText describes the
// year files when it gets no NetCDF description, and otherwise puts together file, variable,
// units, grid and years from the helpers here. ShowDataSource sets that line in the label, or
// turns the label into a banner for synthetic doses; NewDataSourceLabel calls it once so that a
// new label already shows the year files' line.
QString YearFilesGridText() {
    return QString::fromUtf8("grid 1\u00b0, %1-%2 N, %3 W-%4 E")
        .arg(kFirstLat)
        .arg(kLastLat)
        .arg(-kFirstLon)
        .arg(kLastLon);
}

// The sign becomes the letter, so the number is shown without it: -25 with "E" and "W" ends in
// "W". Zero takes the positive letter.
QString Degrees(double value, const char* positive, const char* negative) {
    return QString::fromStdString(DegreesText(std::fabs(value))) + " " + (value < 0 ? negative : positive);
}

// A grid past 180 E names its longitudes east of the antimeridian as west.
QString LonText(double lon) { return Degrees(lon > 180 ? lon - 360 : lon, "E", "W"); }

// Needs at least one latitude and one longitude, as it reads the first and last of both. The
// spacing is the step between the first two latitudes, or longitudes for a single row, and 0 for a
// single cell.
QString GridText(const CfGrid& grid) {
    if (IsYearFilesGrid(grid)) return YearFilesGridText();
    const std::vector<double>& lats = grid.Latitudes;
    const std::vector<double>& lons = grid.Longitudes;
    const double spacing = lats.size() > 1 ? lats[1] - lats[0] : lons.size() > 1 ? lons[1] - lons[0] : 0;
    return QString::fromUtf8("grid %1\u00b0, %2-%3, %4-%5")
        .arg(QString::fromStdString(DegreesText(spacing)), Degrees(lats.front(), "N", "S"),
             Degrees(lats.back(), "N", "S"), LonText(lons.front()), LonText(lons.back()));
}

// The files by name only: the line is one row under the map, not a path.
QString FilesText(const std::vector<std::string>& files) {
    // Three files give the first one's name "and 2 more".
    if (files.empty()) return {};
    const QString first = QFileInfo(QString::fromStdString(files.front())).fileName();
    if (files.size() == 1) return first;
    return QString("%1 and %2 more").arg(first).arg(files.size() - 1);
}

}  // namespace

QString DataSourceText(const CfSourceDescription* netcdf) {
    if (!netcdf)
        return QString("Data: daily erythemal UV doses, CIE erythemal weighting; %1; %2-%3")
            .arg(YearFilesGridText())
            .arg(kFirstDataYear)
            .arg(kLastDataYear);
    const CfSourceDescription& d = *netcdf;
    const std::optional<YearSpan> years = YearsOfDays(d.Days);
    // One arg() call fills the five places together, so a "%1" within a file or variable name is
    // not taken for a place.
    return QString("Data: %1, variable %2 (%3), read as daily erythemal UV doses in kJ/m2; %4; %5")
        .arg(FilesText(d.Files), QString::fromStdString(d.Variable), QString::fromStdString(d.Units), GridText(d.Grid),
             years ? QString("%1-%2").arg(years->First).arg(years->Last) : QString("no days"));
}

// With the error code given, a missing or unreadable folder yields false instead of an exception.
bool HoldsSyntheticData(const std::string& dataDir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(dataDir) / kSyntheticMarkerName, ec);
}

QLabel* NewDataSourceLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    ShowDataSource(label, false);
    return label;
}

// Both branches set text and style, so a label can turn into the banner and back as data sets
// change.
void ShowDataSource(QLabel* label, bool synthetic, const CfSourceDescription* netcdf) {
    if (synthetic) {
        label->setText("Synthetic doses (written by cie-gen-data), not measurements. " + DataSourceText(netcdf));
        label->setStyleSheet("QLabel { background: #b00000; color: white; font-weight: bold; padding: 1px 4px; }");
    } else {
        label->setText(DataSourceText(netcdf));
        label->setStyleSheet({});
    }
}

}  // namespace cie
