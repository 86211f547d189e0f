// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box: four fixed lines, an empty line, then our rights and usage.
#include <QString>

class QWidget;

namespace cie {

// The lines joined with "\n", the line break a Qt message box shows.
QString AboutText();

// Modal, caption "CIE daily sums", one OK button and no icon.
void ShowAboutBox(QWidget* parent);

}  // namespace cie
