// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The note the pages "Charts" and "Map" show when the data folder holds no
// year file: a window started from a desktop menu starts in the home folder,
// and would otherwise show empty pictures without saying why.
#include <QString>

class QLabel;
class QWidget;

namespace cie {

// "No year files in DIR." and how to point the window at real files or make
// sample data. `dataDir` as the window uses it.
QString NoYearFilesText(const QString& dataDir);

// A hidden, word-wrapped label with object name "NoYearFiles" on `parent`.
QLabel* NewNoYearFilesLabel(QWidget* parent);

}  // namespace cie
