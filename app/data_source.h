// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line under the map and the charts naming the data set, and the banner
// it becomes over a synthetic one.
#include <QLabel>
#include <QString>
#include <string>

namespace cie {

// "Data: daily erythemal UV doses, CIE erythemal weighting; grid 1°, 31-80 N, 25 W-35 E; 1958-2002".
QString DataSourceText();
// Whether `dataDir` holds cie-gen-data's marker beside its year files.
bool HoldsSyntheticData(const std::string& dataDir);
// A label that shows the line, or over a synthetic data set a banner
// starting "Synthetic doses" on a red ground.
QLabel* NewDataSourceLabel(QWidget* parent, const char* name);
void ShowDataSource(QLabel* label, bool synthetic);

}  // namespace cie
