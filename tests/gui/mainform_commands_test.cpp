// SPDX-License-Identifier: GPL-3.0-or-later
// The window's controls run the commands they are bound to, on the real
// window over a small data folder.
#include <QProgressBar>
#include <QRadioButton>
#include <QTableWidget>

#include "window_fixture.h"

namespace cie::test {
namespace {

// Drives the window with key presses and clicks and compares its labels, table, dialogs and errors
// with fixed texts. The data makes the day that was read visible: 2 January shows 2.50000 and 31
// January 31.50000. Label6 tells whether Read year ran, as it keeps kStartCaption until a command
// replaces it with the year and coordinates. Each test calls Open first, and export tests set
// saveAnswer_ before the click that brings up the dialog.
const std::string kYear1958 = "Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E";

TEST_F(WindowTest, ShownWindowHasItsStartTextsAndRanNoCommand) {
    Open();
    EXPECT_EQ(Text("Label6"), kStartCaption);
    EXPECT_EQ(Text("StaticText1"), "0");
    EXPECT_EQ(Text("BitBtn2"), "Read year 1958");
    EXPECT_EQ(Text("BitBtn3"), "Read years 1958-2002");
    EXPECT_EQ(Text("Label9"), std::string(10, ' '));
    // With the start caption and the empty cell, this shows that opening the window reads no data.
    EXPECT_TRUE(window_->State().ReloadNeeded);
    EXPECT_EQ(Find<QTableWidget>("Grid")->item(0, 0)->text().toStdString(), "MONTH\\CIE [kJ/m2] ");
    EXPECT_EQ(Find<QTableWidget>("Grid")->item(1, 1)->text().toStdString(), "");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(WindowTest, TypingIntoTheStartDayRunsReadYearOnEveryKey) {
    Open();
    SpinEdit* day = Spin("SEDfrom");
    day->setFocus(Qt::TabFocusReason);
    // With the text selected, the first key replaces it, giving 2, and the second appends, giving
    // 25. Both are read at once, without leaving the field.
    day->selectAll();
    QTest::keyClick(day, '2');
    EXPECT_EQ(Text("StaticText1"), "2.50000");
    EXPECT_EQ(Text("Label6"), kYear1958);
    EXPECT_EQ(Find<QTableWidget>("Grid")->item(1, 4)->text().trimmed().toStdString(), "31.50000");  // January's maximum
    QTest::keyClick(day, '5');
    EXPECT_EQ(Text("StaticText1"), "25.50000");
}

TEST_F(WindowTest, NinetyNineInTheStartDayBecomes31OnLeavingAndReadsAgain) {
    Open();
    TypeInto("SEDfrom", "99");
    // The range is applied on leaving, not while typing: 99 stays in the field although Read year
    // has already run. Moving the focus makes it 31 and reads that day.
    EXPECT_EQ(Text("SEDfrom"), "99");
    EXPECT_EQ(Text("Label6"), kYear1958);
    Spin("SEMfrom")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Text("SEDfrom"), "31");
    EXPECT_EQ(Text("StaticText1"), "31.50000");
}

TEST_F(WindowTest, EachControlRunsItsOwnCommandOnAChange) {
    struct Case {
        const char* Control;
        const char* Keys;  // typed over the whole text; empty: one Up key
        std::string Label6, Button2, Button3;
    };
    const std::string none = kStartCaption;
    // Label6 equal to none means that no Read year ran. SEDto and SEMto change nothing shown here,
    // SERto changes only the last year on BitBtn3, and SERfrom changes both buttons without
    // reading. SEMfrom, SElon and SElat read at once: one Up takes SElat from 50 to 51, and the
    // caption then names 51 N.
    const Case cases[] = {
        {"SEDto", "5", none, "Read year 1958", "Read years 1958-2002"},
        {"SEDto", "", none, "Read year 1958", "Read years 1958-2002"},
        {"SEMto", "3", none, "Read year 1958", "Read years 1958-2002"},
        {"SEMto", "", none, "Read year 1958", "Read years 1958-2002"},
        {"SERto", "1959", none, "Read year 1958", "Read years 1958-1959"},
        {"SERfrom", "", none, "Read year 1959", "Read years 1959-2002"},
        {"SEMfrom", "", "Monthly statistic     Year: 1958  Geographic coordinates: 50 N 0 E", "Read year 1958",
         "Read years 1958-2002"},
        {"SElon", "", "Monthly statistic     Year: 1958  Geographic coordinates: 50 N 1 E", "Read year 1958",
         "Read years 1958-2002"},
        {"SElat", "", "Monthly statistic     Year: 1958  Geographic coordinates: 51 N 0 E", "Read year 1958",
         "Read years 1958-2002"},
    };
    for (const Case& c : cases) {
        // Opened anew for each case, because the expected texts count from the start values: one
        // Up on SERfrom must give 1959.
        Open();
        if (*c.Keys != '\0') {
            TypeInto(c.Control, c.Keys);
        } else {
            Spin(c.Control)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(Spin(c.Control), Qt::Key_Up);
        }
        EXPECT_EQ(Text("Label6"), c.Label6) << c.Control << " '" << c.Keys << "'";
        EXPECT_EQ(Text("BitBtn2"), c.Button2) << c.Control;
        EXPECT_EQ(Text("BitBtn3"), c.Button3) << c.Control;
        EXPECT_TRUE(errors_.empty()) << c.Control;
    }
}

TEST_F(WindowTest, ReadYearFillsTheTableWith22CharacterCells) {
    Open();
    Click("BitBtn2");
    const QTableWidget* grid = Find<QTableWidget>("Grid");
    // Row 0 and column 0 hold headings, so the values start at 1. Cells are padded on the left to
    // 22 characters: 12 blanks before the 10 of 9999.00000, or 15 before the 7 of 1.50000.
    for (int row = 1; row <= 13; ++row)
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(grid->item(row, column)->text().size(), 22) << column << "," << row;
    EXPECT_EQ(grid->item(2, 3)->text().toStdString(), std::string(12, ' ') + "9999.00000");  // February is empty
    EXPECT_EQ(grid->item(13, 3)->text().toStdString(), std::string(15, ' ') + "1.50000");
    EXPECT_EQ(grid->item(4, 0)->text().toStdString(), std::string(15, ' ') + "IV");
    // QProgressBar ignores a value above its maximum, so 108 handed on as it is to a bar ending at
    // 100 would leave it at an earlier step.
    EXPECT_EQ(Find<QProgressBar>("ProgressBar1")->value(), 100);  // December's 108 from the reader shows a full bar
    EXPECT_EQ(Text("StaticText1"), "1.50000");
}

// Records what the window shows at every repaint a command asks for.
class RecordingWindow : public Tmainform {
public:
    using Tmainform::Tmainform;
    struct Frame {
        bool Label9Visible;
        std::string Label9;
    };
    // The labels are sampled before the base class repaints, and the text is copied, since the
    // same label shows the next year later. isVisible() is true only while the window itself is
    // shown too.
    void RepaintNow() override {
        const auto* label9 = findChild<QLabel*>(QStringLiteral("Label9"));
        Frames.push_back({label9->isVisible(), label9->text().toStdString()});
        Tmainform::RepaintNow();
    }
    std::vector<Frame> Frames;
};

TEST_F(WindowTest, ReadYearsShowsEachYearInLabel9AndHidesItAtTheEnd) {
    auto& window = Open<RecordingWindow>();
    TypeInto("SERto", "1959");
    Click("BitBtn3");
    // One repaint per year: 1958 and 1959 give two frames, and a further request by the command
    // would break the count. ASSERT guards the indexing below.
    ASSERT_EQ(window.Frames.size(), 2u);
    EXPECT_TRUE(window.Frames[0].Label9Visible);
    EXPECT_EQ(window.Frames[0].Label9, "1958");
    EXPECT_TRUE(window.Frames[1].Label9Visible);
    EXPECT_EQ(window.Frames[1].Label9, "1959");
    EXPECT_FALSE(Find<QLabel>("Label9")->isVisible());
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 1958-1959  Geographic coordinates: 50 N 0 E");
    EXPECT_EQ(Text("StaticText1"), "0");  // Read years leaves the day value alone
}

TEST_F(WindowTest, ExportThroughTheSaveDialogWritesTheFile) {
    Open();
    Click("BitBtn2");
    const fs::path out = root_ / "chosen name.csv";
    // The answer differs from the proposed name, so the checks below can tell that the chosen path
    // is the one written and then kept in ExportFileName.
    saveAnswer_ = out.string();
    QTest::mouseClick(Find<QRadioButton>("RadioButton1"), Qt::LeftButton);
    Click("BitBtn5");
    ASSERT_EQ(dialogs_.size(), 1u);
    EXPECT_EQ(dialogs_[0].Folder, (home_ / "CIE_temp").string());
    EXPECT_EQ(dialogs_[0].ProposedName, "Monthly_stat_1_1_1958-1_1_1958_0E50N.csv");
    const std::string bytes = FileBytes(out);
    // The degree sign is the single byte B0, not its two-byte UTF-8 form, and lines end in CR LF.
    // Without any LF, npos + 1 wraps to 0 and the empty piece fails the comparison.
    EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), "Monthly statistic 0\xB0 [E]50\xB0 [N] CIE dose [kJ/m2]\r\n");
    EXPECT_NE(bytes.find("  MONTH\\DOSE, AVG MONT. SUM, AVG DAILY SUM, MIN DAILY SUM, MAX DAILY SUM\r\n"),
              std::string::npos);
    EXPECT_EQ(window_->State().ExportFileName, out.string());
    EXPECT_TRUE(errors_.empty());
}

TEST_F(WindowTest, CommandErrorIsShownWithAPeriodAndTheWindowGoesOn) {
    Open();
    const fs::path out = root_ / "never.csv";
    saveAnswer_ = out.string();
    TypeInto("SEDfrom", "31");
    TypeInto("SEMfrom", "4");
    Click("BitBtn6");  // Daily sums from 31 April
    // The whole list is compared, so the two edits before the click must have raised no error of
    // their own.
    EXPECT_EQ(errors_, std::vector<std::string>{"Invalid argument to date encode."});
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(window_->isVisible());
    Click("BitBtn2");
    EXPECT_EQ(Text("Label6"), kYear1958);
}

TEST_F(WindowTest, CancelledDialogWritesNothing) {
    Open();
    saveAnswer_.reset();
    Click("BitBtn7");
    EXPECT_EQ(dialogs_.size(), 1u);
    // Cancelling leaves the proposed name in the state. It spans the start values of all the date
    // controls, 1 January 1958 to 31 December 2002.
    EXPECT_EQ(window_->State().ExportFileName, "Monthly_sums_1_1_1958-31_12_2002_0E50N.csv");
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace cie::test

namespace cie::test {
namespace {

TEST_F(WindowTest, ATextThatIsNotANumberYetRunsNothingUntilItIsOne) {
    Open();
    Click("BitBtn2");
    const std::string before = Text("Label6");
    for (const char* name : {"SElon", "SElat", "SEDfrom", "SEMfrom"}) {
        for (const char* keys : {"-", "+"}) {
            TypeInto(name, keys);
            // The caption names the coordinates, so a Read year for the lowest longitude or
            // latitude would show here.
            EXPECT_EQ(Text("Label6"), before) << name << " " << keys << ": no Read year for the minimum";
        }
        Spin(name)->findChild<QLineEdit*>()->clear();
        EXPECT_EQ(Text("Label6"), before) << name << " emptied";
    }
    // The lone minus on the way runs nothing; the 5 completes the number and triggers the read.
    // The caption keeps the sign and writes -5 E, not 5 W.
    TypeInto("SElon", "-5");
    EXPECT_EQ(Text("Label6"), "Monthly statistic     Year: 1958  Geographic coordinates: 31 N -5 E")
        << "a number runs Read year at once (SElat was left empty: its minimum)";
    TypeInto("SERfrom", "-");
    EXPECT_EQ(Text("BitBtn2"), "Read year 1958") << "the start year's caption waits for a number too";
}

}  // namespace
}  // namespace cie::test
