// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and the window's own commands: the settings file written at
// every start, Close by Esc and by button, Open last export.
#include <sys/stat.h>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <cstdlib>

#include "app/window_place.h"
#include "window_fixture.h"

namespace cie::test {
namespace {

// The data folder is derived from the start folder as its data subfolder. The calculation at the
// end shows that files are really read from there: 1.50000 appears, where a window without data
// shows 0.00000.
TEST_F(WindowTest, FirstStartWritesTheSettingsFileAndFindsTheData) {
    Open();
    EXPECT_EQ(FileBytes(SettingsFile()),
              "[CIE]\r\nPath=" + start_.string() + "\r\nData=" + start_.string() + "/data\r\n");
    EXPECT_EQ(window_->State().Reader.DataDir, start_.string() + "/data");
    Click("BitBtn2");
    EXPECT_EQ(Text("StaticText1"), "1.50000");
}

TEST_F(WindowTest, FifoAtTheSettingsFileIsReportedAndTheWindowStillShows) {
    fs::create_directories(home_ / "CIE_temp");
    // A plain open of a FIFO can block until another process opens its other end, so a start that
    // simply opened the settings file could hang here.
    ASSERT_EQ(::mkfifo(SettingsFile().c_str(), 0600), 0);
    Open();
    // The whole list is compared, so a second message about the same file would fail the test as
    // well.
    EXPECT_EQ(errors_, std::vector<std::string>{"Unable to write to " + SettingsFile() + "."});
    EXPECT_TRUE(window_->isVisible());
    // The FIFO must still be one, not replaced by a regular file of the same name.
    EXPECT_TRUE(fs::is_fifo(SettingsFile()));
    EXPECT_EQ(window_->State().Reader.DataDir, start_.string() + "/data");
}

TEST_F(WindowTest, RemovedStartFolderIsReportedAndNoYearIsReadFromTheRoot) {
    const fs::path gone = start_ / "gone";
    fs::create_directory(gone);
    // The process stands in the folder while it is removed, so its current folder no longer has a
    // path when the window starts.
    fs::current_path(gone);
    fs::remove(gone);
    Open();
    EXPECT_EQ(errors_, std::vector<std::string>{"The start folder no longer exists."});
    EXPECT_EQ(window_->State().AppDir, "");
    // The data folder stays empty too. Appending /data to an empty start folder would have named a
    // folder directly under the root.
    EXPECT_EQ(window_->State().Reader.DataDir, "");
    Click("BitBtn2");
    EXPECT_EQ(Text("StaticText1"), "0.00000");
}

TEST_F(WindowTest, SecondStartFromAnotherFolderReplacesBothEntriesAndKeepsOtherLines) {
    Open();
    // The first window is gone before the file is edited, so the changes below meet just the
    // second start.
    window_.reset();
    // The added section has a Data entry of its own. It must stay red, so the entries to replace
    // have to be found by section and key, not by key alone.
    PutFile(SettingsFile(), FileBytes(SettingsFile()) + "; written by hand\r\n[Colours]\r\nData=red\r\n");
    const fs::path other = root_ / "other start";
    fs::create_directories(other);
    // The window takes the current folder of the process as its start folder, so changing it here
    // stands for a start from elsewhere.
    fs::current_path(other);
    Open();
    EXPECT_EQ(FileBytes(SettingsFile()), "[CIE]\r\nPath=" + other.string() + "\r\nData=" + other.string() +
                                             "/data\r\n; written by hand\r\n[Colours]\r\nData=red\r\n");
    EXPECT_EQ(window_->State().AppDir, other.string());
    EXPECT_EQ(window_->State().Reader.DataDir, other.string() + "/data");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(WindowTest, ReadOnlySettingsFileIsReportedAndItsEntriesAreTaken) {
    // The entries point at the start folder's data under another spelling,
    // so that a read shows which folder the window took.
    const std::string recorded = "[CIE]\r\nPath=/recorded\r\nData=" + start_.string() + "/data/../data\r\n";
    // The recorded program folder need not exist: it is just compared as text below, while the
    // data folder leads to real files.
    PutFile(SettingsFile(), recorded);
    fs::permissions(SettingsFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Open();
    EXPECT_EQ(errors_, std::vector<std::string>{"Unable to write to " + SettingsFile() + "."});
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(FileBytes(SettingsFile()), recorded);
    EXPECT_EQ(window_->State().AppDir, "/recorded");
    // The path keeps its unusual spelling, which shows that it came from the file and was not
    // derived from the start folder.
    EXPECT_EQ(window_->State().Reader.DataDir, start_.string() + "/data/../data");
    Click("BitBtn2");
    EXPECT_EQ(Text("StaticText1"), "1.50000");
}

// Another window started at the same moment writes the settings file
// between this window's writing and reading of it.
TEST_F(WindowTest, FoldersGivenOnTheCommandLineAreNotTakenBackFromTheSettingsFile) {
    const std::string other = "[CIE]\r\nPath=/other/window\r\nData=/other/window/data\r\n";
    for (const bool given : {true, false}) {
        MainformOptions options = RecordingOptions();
        options.FoldersGiven = given;
        // The window is built here and not through Open, because the test has to step in between
        // the constructor, which writes the file, and the first show, after which the folders in
        // use are checked.
        window_ = std::make_unique<Tmainform>(std::move(options));
        EXPECT_EQ(FileBytes(SettingsFile()),
                  "[CIE]\r\nPath=" + start_.string() + "\r\nData=" + start_.string() + "/data\r\n")
            << "recorded either way";
        // This plays the other window: its entries replace those just written, before this window
        // is shown.
        PutFile(SettingsFile(), other);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        // With folders given, the window keeps the start folder; without them it follows the file
        // to /other/window.
        const std::string appDir = given ? start_.string() : "/other/window";
        EXPECT_EQ(window_->State().AppDir, appDir) << (given ? "--folder" : "no --folder: the file decides");
        EXPECT_EQ(window_->State().Reader.DataDir, appDir + "/data") << (given ? "--folder" : "no --folder");
        EXPECT_TRUE(errors_.empty());
        // The old window is destroyed before the next round builds one, so two windows never exist
        // together.
        window_.reset();
    }
}

TEST_F(WindowTest, EscAndCloseEndTheWindow) {
    for (const bool byEsc : {true, false}) {
        // Each round needs a new window, since the one before has been closed.
        Open();
        TypeInto("SElat", "5");  // the focus in a spin control does not keep Esc from closing
        if (byEsc)
            QTest::keyClick(Spin("SElat"), Qt::Key_Escape);
        else
            Click("BitBtn1");
        EXPECT_FALSE(window_->isVisible()) << (byEsc ? "Esc" : "BitBtn1");
    }
}

TEST_F(WindowTest, OpenLastExportBeforeAnyExportSaysThereIsNothingToOpen) {
    Open();
    Click("BitBtn8");
    // The answer is a notice, not an error, and no program is started for it.
    EXPECT_TRUE(started_.empty());
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0], "Nothing has been exported yet, so there is no file to open.");
}

// An editor of the candidate list that the test puts first on PATH.
class EditorOnPath {
public:
    // The old PATH is saved before the body changes it. The new folder goes in front of it, so
    // this editor is found before one of the same name installed on the machine.
    explicit EditorOnPath(const fs::path& folder) : old_(qgetenv("PATH")) {
        fs::create_directories(folder);
        const fs::path program = folder / "gnome-text-editor";
        // The script ends at once with success, so even a real start would open nothing.
        PutFile(program, "#!/bin/sh\nexit 0\n");
        // Without the execute permission the file would not count as a program in a search of
        // PATH.
        fs::permissions(program, fs::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString(folder.string()) + ":" + old_);
        program_ = QString::fromStdString(program.string());
    }
    // PATH belongs to the whole process, so it is put back for the tests that run afterwards.
    ~EditorOnPath() { qputenv("PATH", old_); }
    const QString& Program() const { return program_; }

private:
    QByteArray old_;
    QString program_;
};

TEST_F(WindowTest, OpenLastExportGivesThePathAsOneArgument) {
    const EditorOnPath editor(root_ / "bin");
    Open();
    // A shell would split this name at the blanks and the semicolon and expand the part in $().
    // Passed directly as an argument, it has to arrive unchanged.
    const fs::path out = root_ / "with blank; and \"quotes\" $(x).csv";
    saveAnswer_ = out.string();
    Click("BitBtn5");
    Click("BitBtn8");
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].Program, editor.Program());
    // The list has exactly one element, the bare path without added quotes or escapes.
    EXPECT_EQ(started_[0].Arguments, QStringList{QString::fromStdString(out.string())});
}

TEST_F(WindowTest, OpenLastExportStartsTheDefaultTextEditorFirst) {
    const EditorOnPath listed(root_ / "bin");
    defaultEditor_ = QStringLiteral("my-editor.desktop");
    Open();
    const fs::path out = root_ / "a; b $(x).csv";
    saveAnswer_ = out.string();
    Click("BitBtn5");
    Click("BitBtn8");
    EXPECT_EQ(defaultOpened_, std::vector<QString>{QString::fromStdString(out.string())});
    EXPECT_TRUE(started_.empty()) << "the list is not tried when the default started";
    EXPECT_TRUE(errors_.empty());

    // When there is none, or it does not start, the list's editor is next.
    defaultEditor_.clear();
    // No new export is made in between: the window still remembers the path of the last one.
    Click("BitBtn8");
    // The default is asked on each click, so the second request is recorded although no default
    // editor is set; the list is tried after it.
    EXPECT_EQ(defaultOpened_.size(), 2u);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0].Program, listed.Program());
    EXPECT_EQ(started_[0].Arguments, QStringList{QString::fromStdString(out.string())});
}

TEST_F(WindowTest, OpenLastExportAfterACancelledDialogGivesTheBareName) {
    const EditorOnPath editor(root_ / "bin");
    Open();
    // No answer has been set for the save dialog, so it counts as cancelled.
    Click("BitBtn6");
    ASSERT_EQ(started_.size(), 0u);
    Click("BitBtn8");
    ASSERT_EQ(started_.size(), 1u);
    // The proposed name has become the last export even though nothing was saved. It has no
    // folder, and is built from the starting values: 1 January 1958 to 31 December 2002 at 0 east,
    // 50 north.
    EXPECT_EQ(started_[0].Arguments, QStringList{QStringLiteral("Daily_sums_1_1_1958-31_12_2002_0E50N.csv")});
}

TEST_F(WindowTest, OpenLastExportSaysSoWhenNoEditorStarts) {
    const EditorOnPath editor(root_ / "bin");
    // Every attempt to start a program now fails, including the one for the editor put on PATH.
    programStarts_ = false;
    Open();
    saveAnswer_ = (root_ / "out.csv").string();
    Click("BitBtn5");
    Click("BitBtn8");
    // The number of attempts is left open, as it may depend on which editors the machine has.
    EXPECT_FALSE(started_.empty());
    ASSERT_EQ(errors_.size(), 1u);
    // Finding the text at position 0 makes this a test of the beginning; more text may follow it.
    EXPECT_EQ(errors_[0].rfind("No text editor could be started to open " + (root_ / "out.csv").string() + ".", 0), 0u)
        << errors_[0];
}

TEST_F(WindowTest, TabVisitsTheControlsInTheirOrder) {
    Open();
    Find<QWidget>("BitBtn1")->setFocus(Qt::TabFocusReason);
    std::vector<std::string> visited;
    // The 19 different stops are followed by two more steps, which show that the order wraps round
    // to BitBtn1 and PageControl1.
    for (int i = 0; i < 21; ++i) {
        // A spin control's inner edit field stands for the control.
        QWidget* focus = QApplication::focusWidget();
        while (focus != nullptr && focus->objectName().startsWith(QStringLiteral("qt_"))) focus = focus->parentWidget();
        // The name is noted before Tab is pressed, so the first entry is the control the test
        // began with.
        visited.push_back(focus != nullptr ? focus->objectName().toStdString() : "(none)");
        // The key goes to the widget that really has the focus, which may be the inner edit field
        // and not the control whose name was noted.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // RadioButton1 is missing because the separator group is a single stop, at the button that is
    // checked.
    const std::vector<std::string> expected = {
        "BitBtn1", "PageControl1", "BitBtn2", "SEDfrom", "SEMfrom",        "SERfrom", "SEDto",
        "SEMto",   "SERto",        "SElat",   "SElon",   "BitBtn3",        "BitBtn5", "BitBtn6",
        "BitBtn7", "RadioButton2", "BitBtn8", "BitBtn4", "OpenNetcdfData", "BitBtn1", "PageControl1",
    };
    EXPECT_EQ(visited, expected);

    // Within the separator group the arrow keys move the selection and the
    // group's tab stop with it.
    auto* semicolon = Find<QRadioButton>("RadioButton2");
    auto* comma = Find<QRadioButton>("RadioButton1");
    semicolon->setFocus(Qt::TabFocusReason);
    QTest::keyClick(semicolon, Qt::Key_Right);
    EXPECT_TRUE(comma->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), comma);
    // Entering the group again from the control before it now leads to the comma, where the loop
    // above came to the semicolon.
    Find<QWidget>("BitBtn7")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), comma);
}

// Started from a desktop menu the window starts in the home folder: the
// pictures then say where they looked and what to do.
TEST_F(WindowTest, PagesSayWhenTheDataFolderHoldsNoYearFile) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Files;  // under the start folder
        bool Noted;
    };
    // The years 1957 and 2003 lie just outside the range 1958-2002, so their files do not count,
    // while 2002, the last year inside it, is enough by itself.
    const Case cases[] = {
        {"no data folder at all", {}, true},
        {"a data folder without year files", {"data/notes.txt", "data/1957.txt", "data/2003.txt"}, true},
        {"one year file is enough", {"data/2002.txt"}, false},
    };
    for (const auto& c : cases) {
        window_.reset();
        // The rule serves as folder name, so each case starts in a folder of its own and finds no
        // files of another case.
        const fs::path start = root_ / "menu start" / c.Rule;
        fs::create_directories(start);
        // The files are empty: the note depends on which files are there, not on what they hold.
        for (const std::string& file : c.Files) PutFile(start / file, "");
        fs::current_path(start);
        Open();
        const std::string dataDir = (start / "data").string();
        for (const char* page : {"TabSheetCharts", "TabSheetMap"}) {
            const QWidget* shown = Find<QWidget>(page);
            const auto* note = shown->findChild<QLabel*>("NoYearFiles");
            ASSERT_NE(note, nullptr) << page;
            // A page behind another tab is hidden, and its label with it. Asking for visibility
            // relative to the page tells whether the note would show once the page is in front.
            EXPECT_EQ(note->isVisibleTo(shown), c.Noted) << c.Rule << ", " << page;
            if (!c.Noted) continue;
            const std::string text = note->text().toStdString();
            // The line break belongs to the compared text, so the folder must be named in full
            // with nothing after it on that line.
            EXPECT_EQ(text.rfind("No year files in " + dataDir + "\n", 0), 0u) << text;
            EXPECT_NE(text.find("cie-viewer --folder DIR"), std::string::npos) << text;
            EXPECT_NE(text.find("cie-gen-data " + dataDir), std::string::npos) << text;
        }
        EXPECT_TRUE(errors_.empty()) << c.Rule;
    }
}

TEST_F(WindowTest, PagesSayNothingWhenTheStartFolderHoldsYearFiles) {
    Open();
    for (const char* page : {"TabSheetCharts", "TabSheetMap"}) {
        const QWidget* shown = Find<QWidget>(page);
        EXPECT_FALSE(shown->findChild<QLabel*>("NoYearFiles")->isVisibleTo(shown)) << page;
    }
}

}  // namespace
}  // namespace cie::test

namespace cie::test {
namespace {

TEST_F(WindowTest, EscClosesAnOpenListAndNotTheWindow) {
    Open();
    auto* tabs = Find<QTabWidget>("PageControl1");
    // The list belongs to the map page, which has to be in front before its popup can open.
    tabs->setCurrentWidget(Find("TabSheetMap"));
    auto* scale = Find<QComboBox>("MapScale");
    scale->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    // The key as the shortcut sees it, wherever Qt delivers it first.
    for (QShortcut* shortcut : window_->findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::Key_Escape)) emit shortcut->activated();
    EXPECT_TRUE(window_->isVisible()) << "the list was open: Esc meant the list";
    // Esc has to close the list as well, not merely leave the window open.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    // The same key is sent again with no popup open, so the first check cannot pass just because
    // Esc has stopped working.
    QTest::keyClick(Spin("SElat"), Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible()) << "with nothing open Esc still closes the window";
}

TEST_F(WindowTest, ControlsTellAssistiveToolsTheirNameAndValue) {
    Open();
    struct Case {
        const char* Spin;
        const char* Name;
        double Value;
    };
    const Case cases[] = {
        {"SEDfrom", "From day", 1},
        {"SEMfrom", "From month", 1},
        {"SERfrom", "From year", 1958},
        {"SERto", "To year", 2002},
        {"SElat", "Latitude, degrees north", 50},
        {"SElon", "Longitude, degrees east", 0},
    };
    for (const Case& c : cases) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Spin(c.Spin));
        ASSERT_NE(a, nullptr) << c.Spin;
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.Name) << c.Spin;
        // A control can have a name for assistive tools and still offer no value, so the pointer
        // is checked before it is used.
        ASSERT_NE(a->valueInterface(), nullptr) << c.Spin;
        EXPECT_EQ(a->valueInterface()->currentValue().toDouble(), c.Value) << c.Spin;
    }
    // The value must follow what is typed, not stay at the 50 read above.
    TypeInto("SElat", "67");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Spin("SElat"))->valueInterface()->currentValue().toInt(), 67);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Spin("SElat"))->valueInterface()->maximumValue().toInt(), 80);
    // For these controls the wording is left open; they just must not be nameless.
    for (const char* name :
         {"Grid", "ProgressBar1", "StaticText1", "RadioButton1", "RadioButton2", "ChartsUnit", "MapUnit", "RegionUnit"})
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(Find(name))->text(QAccessible::Name).isEmpty()) << name;
}

TEST_F(WindowTest, TabLeavesTheRegionTable) {
    Open();
    Find<QTabWidget>("PageControl1")->setCurrentWidget(Find("TabSheetRegion"));
    auto* table = Find<QTableWidget>("RegionGrid");
    table->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(table->hasFocus());
    // By default a Qt table uses Tab to move from cell to cell, which would hold the focus inside
    // the table for keyboard users.
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_FALSE(table->hasFocus()) << "Tab goes on to the next control";
}

TEST(WindowPlace, TheWindowComesUpInsideTheScreensFreeArea) {
    struct Case {
        const char* Rule;
        QRect Area;
        QSize Frame;
        QPoint TopLeft;
    };
    // The spare room is halved and added to the area's corner. In the first case x is (1920 - 700)
    // / 2 = 610 and y is (1040 - 600) / 2 = 220; with the panel y is 32 + (1048 - 600) / 2 = 256.
    // On the second screen x is 1920 + (1280 - 700) / 2 = 2210. Where the window is larger than
    // the area, half the difference would be negative, and the area's own corner is used.
    const Case cases[] = {
        {"centred when it fits", {0, 0, 1920, 1040}, {700, 600}, {610, 220}},
        {"a panel on top moves the area", {0, 32, 1920, 1048}, {700, 600}, {610, 256}},
        // 1024 x 768 at a scale of 1.5: 683 x 512 free, a window of 700 x 620.
        {"taller than the area: the title bar at its top", {0, 0, 683, 512}, {700, 620}, {0, 0}},
        {"a second screen to the right", {1920, 0, 1280, 1024}, {700, 600}, {2210, 212}},
    };
    for (const Case& c : cases) {
        const QPoint p = PlaceInside(c.Area, c.Frame);
        EXPECT_EQ(p.x(), c.TopLeft.x()) << c.Rule;
        EXPECT_EQ(p.y(), c.TopLeft.y()) << c.Rule;
    }
}

TEST_F(WindowTest, AStartErrorWaitsForTheWindowAndSitsOverIt) {
    fs::create_directories(home_ / "CIE_temp");
    // The FIFO makes the settings file unwritable, which gives the start an error to report.
    ASSERT_EQ(::mkfifo(SettingsFile().c_str(), 0600), 0);
    MainformOptions options = RecordingOptions();
    options.ShowError = nullptr;  // the window's own message box
    struct Seen {
        bool Box = false, WindowShownFirst = false, OverTheWindow = false;
    } seen;
    // This stays null until the constructor has returned, so a box opened during construction
    // would be recorded as coming before the window.
    Tmainform* shown = nullptr;
    QTimer poll;
    // A modal box can run an event loop of its own and hold up the test. The timer still fires
    // inside that loop, so the box is examined and closed from here.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Just the first box is recorded; later ticks change nothing.
        if (!box || seen.Box) return;
        seen.Box = true;
        seen.WindowShownFirst = shown && shown->isVisible();
        seen.OverTheWindow = box->parentWidget() == shown;
        // Accepting the box ends its event loop and lets the waiting code go on.
        box->accept();
    });
    poll.start(10);
    auto window = std::make_unique<Tmainform>(options);
    shown = window.get();
    window->show();
    // The box must not have appeared by the time show returns; it comes later, from the event loop
    // that the next line runs.
    EXPECT_FALSE(seen.Box) << "not shown from inside the window's first show";
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.Box; }, 5000));
    EXPECT_TRUE(seen.WindowShownFirst);
    EXPECT_TRUE(seen.OverTheWindow);
    // The fixture takes over the window, so it outlives the local objects of this test.
    window_ = std::move(window);
}

}  // namespace
}  // namespace cie::test
