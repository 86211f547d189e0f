// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/no_year_files_hint.h"

#include <QLabel>

namespace cie {

// Builds the text and the label that tell the user that the data folder holds no year files. The
// two are separate: the label comes back empty and hidden, and its caller sets the text and shows
// it. Both %1 places in the text are filled with dataDir by the one arg() call.
QString NoYearFilesText(const QString& dataDir) {
    return QStringLiteral(
               "No year files in %1\n\n"
               "The window reads 1958.txt ... 2002.txt from data/ of the folder it starts in. "
               "Start it in the folder that holds data/, or point it there with "
               "cie-viewer --folder DIR (DIR/data holds the year files).\n\n"
               "To try the window without real files, make synthetic sample data "
               "(not for research): cie-gen-data %1")
        .arg(dataDir);
}

QLabel* NewNoYearFilesLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("NoYearFiles"));
    label->setWordWrap(true);
    // Plain text keeps the blank lines between the paragraphs and shows a folder name with < or &
    // as it is, not as markup.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);  // the paths can be copied
    label->setFrameShape(QFrame::StyledPanel);
    label->setMargin(8);
    label->setAutoFillBackground(true);
    label->setCursor(Qt::ArrowCursor);  // over the map's cross
    label->hide();
    return label;
}

}  // namespace cie
