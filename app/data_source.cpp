// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_source.h"

#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "engine/netcdf_years.h"
#include "engine/year_grid.h"
#include "text/synthetic_marker.h"

namespace cie {

namespace {

QString GridText() {
    return QString::fromUtf8("grid 1\u00b0, %1-%2 N, %3 W-%4 E")
        .arg(kFirstLat)
        .arg(kLastLat)
        .arg(-kFirstLon)
        .arg(kLastLon);
}

// The files by name only: the line is one row under the map, not a path.
QString FilesText(const std::vector<std::string>& files) {
    if (files.empty()) return {};
    const QString first = QFileInfo(QString::fromStdString(files.front())).fileName();
    if (files.size() == 1) return first;
    return QString("%1 and %2 more").arg(first).arg(files.size() - 1);
}

}  // namespace

QString DataSourceText(const NetcdfYears* netcdf) {
    if (!netcdf)
        return QString("Data: daily erythemal UV doses, CIE erythemal weighting; %1; %2-%3")
            .arg(GridText())
            .arg(kFirstDataYear)
            .arg(kLastDataYear);
    const CfSourceDescription& d = netcdf->Description();
    const std::optional<YearSpan> years = netcdf->Years();
    return QString("Data: %1, variable %2 (%3), read as daily erythemal UV doses in kJ/m2; %4; %5")
        .arg(FilesText(d.Files), QString::fromStdString(d.Variable), QString::fromStdString(d.Units), GridText(),
             years ? QString("%1-%2").arg(years->First).arg(years->Last) : QString("no days"));
}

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

void ShowDataSource(QLabel* label, bool synthetic, const NetcdfYears* netcdf) {
    if (synthetic) {
        label->setText("Synthetic doses (written by cie-gen-data), not measurements. " + DataSourceText(netcdf));
        label->setStyleSheet("QLabel { background: #b00000; color: white; font-weight: bold; padding: 1px 4px; }");
    } else {
        label->setText(DataSourceText(netcdf));
        label->setStyleSheet({});
    }
}

}  // namespace cie
