// SPDX-License-Identifier: GPL-3.0-or-later
// Every fixed text of the window measured against the box it is drawn in, in
// the fonts the window finds (ctest runs these once more with the fonts of a
// minimal system, a single sans face of wide metrics).
#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>

#include "app/map_geometry.h"
#include "app/map_page.h"
#include "engine/year_grid.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

// The labels' and buttons' texts that do not fit inside the control, on
// every page (each shown in turn so that its layout has run).
std::vector<std::string> ClippedControls(Tmainform& window) {
    std::vector<std::string> clipped;
    auto* pages = window.findChild<QTabWidget*>("PageControl1");
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        for (QLabel* label : pages->widget(page)->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap()) continue;
            const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), 0, label->text());
            const QRect room = label->contentsRect();
            if (needed.width() > room.width() || needed.height() > room.height())
                clipped.push_back(label->objectName().toStdString() + " \"" + label->text().toStdString() + "\" " +
                                  std::to_string(needed.width()) + " > " + std::to_string(room.width()));
        }
        for (QAbstractButton* button : pages->widget(page)->findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || button->text().isEmpty()) continue;
            const int needed = button->fontMetrics().horizontalAdvance(button->text()) +
                               (button->icon().isNull() ? 0 : button->iconSize().width() + 4) + 8;
            if (needed > button->width())
                clipped.push_back(button->objectName().toStdString() + " \"" + button->text().toStdString() + "\" " +
                                  std::to_string(needed) + " > " + std::to_string(button->width()));
        }
    }
    pages->setCurrentIndex(0);
    return clipped;
}

TEST_F(WindowTest, EveryCaptionFitsItsControl) {
    Tmainform& window = Open();
    const std::vector<std::string> clipped = ClippedControls(window);
    EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped) << " in "
                                 << QFontInfo(window.font()).family().toStdString();
}

// The statistics table after a read: headings and figures inside their cells,
// with the margin the view leaves on either side of a cell's text.
TEST_F(WindowTest, EveryTableTextFitsItsCell) {
    Open();
    Click("BitBtn5");
    auto* grid = Find<QTableWidget>("Grid");
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    int texts = 0;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            const QTableWidgetItem* item = grid->item(row, column);
            // Trailing blanks draw nothing; leading ones move the text right.
            QString text = item->text();
            while (text.endsWith(u' ')) text.chop(1);
            if (text.isEmpty()) continue;
            ++texts;
            const QFontMetrics fm(item->font().resolve(grid->font()));
            EXPECT_LE(fm.horizontalAdvance(text) + margin, grid->columnWidth(column))
                << row << "," << column << " \"" << text.toStdString() << "\"";
            EXPECT_LE(fm.height(), grid->rowHeight(row)) << row << "," << column;
        }
    }
    EXPECT_GT(texts, 5 * 2);
}

// The hint over the empty map, wrapped, inside its frame and the frame
// inside the map, in the map page's font at the page's size.
TEST_F(WindowTest, TheHintOverTheEmptyMapFitsTheMap) {
    Open();
    auto* pages = Find<QTabWidget>("PageControl1");
    auto* map = Find<MapPage>("TabSheetMap");
    pages->setCurrentWidget(map);
    QApplication::processEvents();
    ASSERT_FALSE(map->Loaded());
    const QRect grid = map->CellRect(kLastLat, kFirstLon).united(map->CellRect(kFirstLat, kLastLon));
    const QString hint =
        "Nothing read yet: a change of date or place on the page \"Daily sums\"\n"
        "(or Read year) shows that day here.";
    const QFontMetrics fm = map->fontMetrics();
    const MapNotePlace note = PlaceMapNote(fm, grid, hint);
    const QRect drawn = fm.boundingRect(note.Text, Qt::AlignCenter | Qt::TextWordWrap, hint);
    EXPECT_TRUE(note.Text.contains(drawn)) << drawn.width() << " in " << note.Text.width();
    EXPECT_TRUE(note.Frame.contains(note.Text));
    EXPECT_TRUE(grid.contains(note.Frame)) << note.Frame.width() << " in " << grid.width();
    // A line the map cannot hold is wrapped, not cut.
    const QRect narrow(grid.topLeft(), QSize(fm.horizontalAdvance(hint) / 3, grid.height()));
    const MapNotePlace wrapped = PlaceMapNote(fm, narrow, hint);
    EXPECT_TRUE(narrow.contains(wrapped.Frame));
    EXPECT_GE(wrapped.Text.height(), 3 * fm.height());
}

}  // namespace
}  // namespace cie::test
