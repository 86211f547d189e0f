// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/data_source.h"

#include <filesystem>
#include <system_error>

#include "engine/year_grid.h"
#include "text/synthetic_marker.h"

namespace cie {

QString DataSourceText() {
    return QString::fromUtf8(
               "Data: daily erythemal UV doses, CIE erythemal weighting; grid 1\u00b0, %1-%2 N, %3 W-%4 E; "
               "%5-%6")
        .arg(kFirstLat)
        .arg(kLastLat)
        .arg(-kFirstLon)
        .arg(kLastLon)
        .arg(kFirstDataYear)
        .arg(kLastDataYear);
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

void ShowDataSource(QLabel* label, bool synthetic) {
    if (synthetic) {
        label->setText("Synthetic doses (written by cie-gen-data), not measurements. " + DataSourceText());
        label->setStyleSheet("QLabel { background: #b00000; color: white; font-weight: bold; padding: 1px 4px; }");
    } else {
        label->setText(DataSourceText());
        label->setStyleSheet({});
    }
}

}  // namespace cie
