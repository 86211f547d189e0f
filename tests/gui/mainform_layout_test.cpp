// SPDX-License-Identifier: GPL-3.0-or-later
// The window's fixed texts, places and start values.
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "app/about_box.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

// Opens the window and, with no command run, compares what it shows with literal values: flags and
// size first, then places, spin ranges, captions and table set-up. Controls are looked up by
// object name, so renaming one breaks these checks as surely as moving it. The longer lists are
// tables of cases walked by one loop, which adds the control's name to a failure. Each window test
// calls Open before it looks anything up, while the last test needs no window and takes the About
// text straight from its function.
TEST_F(WindowTest, WindowIsAnOrdinaryTopLevelWindowOfFixedSize) {
    Tmainform& window = Open();
    EXPECT_EQ(window.objectName(), "mainform");
    EXPECT_EQ(window.windowTitle().toStdString(),
              "CIE daily doses [kJ/m2] : Erythemally effective UV radiation  :  1958 - 2002");
    EXPECT_EQ(window.size(), QSize(687, 562));
    // Equal minimum and maximum sizes are what keep the user from resizing the window; the size
    // check above would pass for a resizable one too.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    // A dialog (or a tool window) is left out of taskbars and Alt-Tab.
    EXPECT_EQ(window.windowType(), Qt::Window);
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.parentWidget(), nullptr);
    // This hint turns off the default title bar set, so the title and the close button have to be
    // asked for by name, and the two buttons left out stay away.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window.windowIcon().isNull());
    // An icon made from a file that cannot be read may still count as not null, so a picture is
    // drawn from it as well.
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());
    const auto* pages = Find<QTabWidget>("PageControl1");
    // The count includes the hidden tab. It is asserted, not just expected, because the lines
    // below index the tabs by number.
    ASSERT_EQ(pages->count(), 5);
    EXPECT_EQ(pages->tabText(0), "Daily sums");
    EXPECT_EQ(pages->tabText(1), "Charts");
    EXPECT_EQ(pages->tabText(2), "Map");
    // The map of a grid of its own, shown in the year files' map's place while such a data set is open.
    EXPECT_EQ(pages->tabText(3), "Map");
    // A hidden tab keeps its index, which is why Region is number 4 although the user sees it as
    // the fourth tab. As tabs 2 and 3 share a caption, the index is what tells them apart.
    EXPECT_FALSE(pages->isTabVisible(3));
    EXPECT_EQ(pages->tabText(4), "Region");
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabSheet1");
}

// Places are relative to each control's parent, so rows with similar numbers need not be
// neighbours on the screen.
TEST_F(WindowTest, ControlsSitAtTheirPlaces) {
    Open();
    struct Case {
        const char* Name;
        QRect Place;  // an empty size: a label that sizes itself
    };
    const Case cases[] = {
        {"BitBtn1", {584, 520, 95, 25}},      {"PageControl1", {8, 8, 673, 497}}, {"BitBtn4", {8, 520, 95, 25}},
        {"StaticText2", {224, 512, 0, 0}},    {"StaticText3", {248, 528, 0, 0}},  {"StaticText4", {296, 544, 0, 0}},
        {"Label5", {64, 16, 0, 0}},           {"Label1", {16, 44, 0, 0}},         {"Label2", {16, 76, 0, 0}},
        {"Label7", {256, 16, 0, 0}},          {"Label3", {256, 44, 0, 0}},        {"Label4", {256, 76, 0, 0}},
        {"Label8", {560, 16, 0, 0}},          {"Label9", {224, 104, 0, 0}},       {"Label6", {16, 120, 0, 0}},
        {"Label10", {560, 120, 0, 0}},        {"Label13", {560, 416, 0, 0}},      {"SEDfrom", {64, 40, 41, 22}},
        {"SEMfrom", {112, 40, 41, 22}},       {"SERfrom", {160, 40, 57, 22}},     {"SEDto", {64, 72, 41, 22}},
        {"SEMto", {112, 72, 41, 22}},         {"SERto", {160, 72, 57, 22}},       {"SElat", {336, 40, 49, 22}},
        {"SElon", {336, 72, 49, 22}},         {"BitBtn2", {400, 40, 145, 25}},    {"BitBtn3", {400, 72, 145, 25}},
        {"ProgressBar1", {232, 40, 10, 54}},  {"Bevel1", {560, 40, 95, 25}},      {"StaticText1", {565, 44, 84, 17}},
        {"Grid", {16, 144, 529, 309}},        {"BitBtn5", {560, 144, 95, 25}},    {"BitBtn6", {560, 176, 95, 25}},
        {"BitBtn7", {560, 208, 95, 25}},      {"BitBtn8", {560, 384, 95, 25}},    {"RadioButton2", {560, 432, 33, 17}},
        {"RadioButton1", {624, 432, 33, 17}},
    };
    for (const Case& c : cases) {
        const QWidget* control = Find<QWidget>(c.Name);
        // A control that was not found is passed over, so that the remaining rows are still
        // compared and no null pointer is used.
        if (control == nullptr) continue;
        // A rectangle of width and height 0 counts as empty in Qt, so {224, 512, 0, 0} compares
        // the position (224, 512) alone. The size of such a label follows its font and would
        // differ between systems. BitBtn1, given as 95 by 25, is compared in full.
        if (c.Place.isEmpty())
            EXPECT_EQ(control->pos(), c.Place.topLeft()) << c.Name;
        else
            EXPECT_EQ(control->geometry(), c.Place) << c.Name;
    }
}

// The start values span the whole record, 1 January 1958 to 31 December 2002, at 50 N 0 E. A day
// may run to 31 whatever the month, so the range alone does not rule out a date such as 31
// February.
TEST_F(WindowTest, SpinControlsHaveTheirRangesAndStartValues) {
    Open();
    struct Case {
        const char* Name;
        int Minimum, Maximum;
        const char* Start;
    };
    const Case cases[] = {
        {"SEDfrom", 1, 31, "1"}, {"SEMfrom", 1, 12, "1"}, {"SERfrom", 1958, 2002, "1958"},
        {"SEDto", 1, 31, "31"},  {"SEMto", 1, 12, "12"},  {"SERto", 1958, 2002, "2002"},
        {"SElat", 31, 80, "50"}, {"SElon", -25, 35, "0"},
    };
    for (const Case& c : cases) {
        const SpinEdit* spin = Spin(c.Name);
        EXPECT_EQ(spin->Range().Minimum, c.Minimum) << c.Name;
        EXPECT_EQ(spin->Range().Maximum, c.Maximum) << c.Name;
        // The start value is compared as text, which is what the user reads in the box.
        EXPECT_EQ(spin->text().toStdString(), c.Start) << c.Name;
    }
}

TEST_F(WindowTest, OtherControlsHaveTheirStartTexts) {
    Open();
    struct Case {
        const char* Name;
        std::string Text;
    };
    const Case cases[] = {
        {"BitBtn1", "Close"},
        {"BitBtn4", "About"},
        {"StaticText2", "VELTRA UV CLIMATOLOGY over Europe"},
        {"StaticText3", "( 25\u00B0W to 35\u00B0E and 30\u00B0N to 80\u00B0N )"},
        {"StaticText4", "from 1958 to 2002"},
        {"Label5", "Day          Monht      Year"},
        {"Label1", "From:"},
        {"Label2", "To:"},
        {"Label7", "Geographic coordinates:"},
        {"Label3", "Latitude      N:"},
        {"Label4", "Longitude   E: "},
        {"Label8", "Daily sum [kJ/m2]:"},
        {"Label10", "Export to csv:"},
        {"Label13", "Separator:"},
        {"BitBtn5", "Monthly statistic"},
        {"BitBtn6", "Daily sums"},
        {"BitBtn7", "Monthly sums"},
        {"BitBtn8", "Open last exp."},
    };
    // Captions are compared character for character: the runs of blanks inside Label5 and the
    // blank that ends Label4 are part of the expected text.
    for (const Case& c : cases) EXPECT_EQ(Text(c.Name), c.Text) << c.Name;
    EXPECT_EQ(Find<QRadioButton>("RadioButton2")->text(), ";");
    // Both buttons are looked at, so the semicolon is shown to be the start separator and the
    // comma to be off.
    EXPECT_TRUE(Find<QRadioButton>("RadioButton2")->isChecked());
    EXPECT_EQ(Find<QRadioButton>("RadioButton1")->text(), ",");
    EXPECT_FALSE(Find<QRadioButton>("RadioButton1")->isChecked());
    // The mask drops the vertical bits of the alignment, which may then change without failing
    // this line.
    EXPECT_EQ(Find<QLabel>("StaticText1")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    const auto* bar = Find<QProgressBar>("ProgressBar1");
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(Find<QWidget>("Bevel1")->toolTip(), "Change date or coordinates");
    const auto* grid = Find<QTableWidget>("Grid");
    EXPECT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->rowCount(), 14);
    EXPECT_EQ(grid->columnWidth(4), 105);
    EXPECT_EQ(grid->rowHeight(13), 21);
    // With this policy a click gives the table the focus, but Tab passes it by.
    EXPECT_EQ(grid->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(AboutBox, FourFixedLinesThenAnEmptyLineThenOurOwn) {
    const QStringList lines = AboutText().split(u'\n');
    // More than six lines are asked for, which covers the indexes 0 to 4 used below and leaves at
    // least two lines after the empty one. The leading blanks of the first lines are part of the
    // text.
    ASSERT_GT(lines.size(), 6);
    EXPECT_EQ(lines[0], "  Erythemally effective UV radiation");
    EXPECT_EQ(lines[1], "       daily sums - view and export");
    EXPECT_EQ(lines[2], "                     ver : 1.0");
    EXPECT_EQ(lines[3], "          UV climatology VELTRA");
    EXPECT_EQ(lines[4], "");
    // From here on a phrase may stand anywhere in the text, so the wording around it can change
    // freely.
    EXPECT_TRUE(AboutText().contains(QStringLiteral("synthetic")));
    EXPECT_TRUE(AboutText().contains(QStringLiteral("GSHHG"))) << "the map data's attribution";
    EXPECT_TRUE(AboutText().contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_TRUE(AboutText().contains(QStringLiteral("no warranty")));
    EXPECT_FALSE(AboutText().contains(QStringLiteral("research and teaching")));  // no field-of-use limit
}

}  // namespace
}  // namespace cie::test
