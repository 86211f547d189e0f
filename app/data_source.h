// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line under the map and the charts naming the data set, and the banner
// it becomes over a synthetic one.
#include <QLabel>
#include <QString>
#include <string>

namespace cie {

struct CfSourceDescription;

// "Data: daily erythemal UV doses, CIE erythemal weighting; grid 1°, 31-80 N, 25 W-35 E; 1958-2002",
// or over a NetCDF data set "Data: FILE, variable VAR (UNITS), read as daily erythemal UV doses in kJ/m2;
// grid 1°, 31-80 N, 25 W-35 E; FIRST-LAST" with the file's own years and grid
// ("grid 0.5°, 89.75 S-89.75 N, 179.75 W-179.75 E": its spacing and first and last centres).
QString DataSourceText(const CfSourceDescription* netcdf = nullptr);
// Whether `dataDir` holds cie-gen-data's marker beside its year files.
bool HoldsSyntheticData(const std::string& dataDir);
// A label that shows the line, or over a synthetic data set a banner
// starting "Synthetic doses" on a red ground.
QLabel* NewDataSourceLabel(QWidget* parent, const char* name);
void ShowDataSource(QLabel* label, bool synthetic, const CfSourceDescription* netcdf = nullptr);

}  // namespace cie
