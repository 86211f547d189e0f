// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A started window over a small data folder of the test's own: the start
// folder holds data/1958.txt and data/1959.txt, the home folder gets the
// work folder, and every dialog and message of the window is answered by
// the fixture, which records what it was asked.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/mainform.h"
#include "app/spin_edit.h"
#include "text/calendar.h"

namespace cie::test {

namespace fs = std::filesystem;

// January of `year` at 50 N: every longitude of day d holds d + offset + 0.5;
// then 31 December with no valid dose, so the progress ends at 108.
inline std::string JanuaryAt50N(int year, int offset) {
    std::string text;
    const auto line = [&](int month, int day, const std::string& dose) {
        text += std::to_string(year) + " " + std::to_string(month) + " " + std::to_string(day) + " 50.0";
        for (int lon = 0; lon < 61; ++lon) text += "  " + dose;
        text += "\r\n";
    };
    for (int day = 1; day <= 31; ++day) line(1, day, std::to_string(day + offset) + ".5");
    line(12, 31, "0.0");
    return text;
}

// Every day of the calendar year `year` at 50 N, every longitude: `dose`.
// The analyses need whole years; the fixture's January alone has no annual sum.
inline std::string YearAt50N(int year, const std::string& dose) {
    std::string text;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= GregorianDaysInMonth(year, month); ++day) {
            text += std::to_string(year) + " " + std::to_string(month) + " " + std::to_string(day) + " 50.0";
            for (int lon = 0; lon < 61; ++lon) text += "  " + dose;
            text += "\r\n";
        }
    return text;
}

inline std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void PutFile(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A parameterised test's name holds a "/": one folder, not two.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        root_ = fs::path(::testing::TempDir()) / ("cie_gui_" + name);
        fs::remove_all(root_);
        start_ = root_ / "start";
        home_ = root_ / "home";
        fs::create_directories(home_);
        PutFile(start_ / "data" / "1958.txt", JanuaryAt50N(1958, 0));
        PutFile(start_ / "data" / "1959.txt", JanuaryAt50N(1959, 100));
        oldFolder_ = fs::current_path();
        fs::current_path(start_);  // the window takes its folders from here
    }
    void TearDown() override {
        window_.reset();
        fs::current_path(oldFolder_);
        std::error_code ec;
        fs::permissions(SettingsFile(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }

    // Hooks that record instead of showing anything modal.
    MainformOptions RecordingOptions() {
        MainformOptions options;
        options.HomeFolder = home_.string();
        options.ShowError = [this](const QString& text) { errors_.push_back(text.toStdString()); };
        options.ShowNotice = [this](const QString& text) { notices_.push_back(text.toStdString()); };
        options.AskSavePath = [this](const QString& folder, const QString& name) -> std::optional<std::string> {
            dialogs_.push_back({folder.toStdString(), name.toStdString()});
            if (saveDialogShown_) saveDialogShown_();
            return saveAnswer_;
        };
        options.AskPicturePath = [this](const QString& folder, const QString& name) -> std::optional<QString> {
            pictureDialogs_.push_back({folder.toStdString(), name.toStdString()});
            if (pictureDialogShown_) pictureDialogShown_();
            return pictureAnswer_;
        };
        options.AskNetcdfPath = [this](const QString& folder) -> std::optional<QString> {
            netcdfDialogs_.push_back(folder.toStdString());
            return netcdfAnswer_;
        };
        options.OpenWithDefaultEditor = [this](const QString& file) {
            defaultOpened_.push_back(file);
            return defaultEditor_;
        };
        options.StartProgram = [this](const QString& program, const QStringList& arguments) {
            started_.push_back({program, arguments});
            return programStarts_;
        };
        return options;
    }

    template <typename Window = Tmainform>
    Window& Open() {
        auto window = std::make_unique<Window>(RecordingOptions());
        Window& shown = *window;
        window_ = std::move(window);
        shown.show();
        shown.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
        return shown;
    }

    template <typename Widget = QWidget>
    Widget* Find(const char* name) const {
        Widget* widget = window_->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    SpinEdit* Spin(const char* name) const { return Find<SpinEdit>(name); }
    std::string Text(const char* name) const {
        if (auto* label = window_->findChild<QLabel*>(QString::fromLatin1(name))) return label->text().toStdString();
        if (auto* button = window_->findChild<QPushButton*>(QString::fromLatin1(name)))
            return button->text().toStdString();
        if (auto* spin = window_->findChild<SpinEdit*>(QString::fromLatin1(name))) return spin->text().toStdString();
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    // Replaces the whole text by typing `keys`, one key event each.
    void TypeInto(const char* name, const char* keys) const {
        SpinEdit* spin = Spin(name);
        spin->setFocus(Qt::TabFocusReason);
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromLatin1(keys));
    }
    void Click(const char* name) const { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }
    std::string SettingsFile() const { return (home_ / "CIE_temp" / "CIE.ini").string(); }

    struct DialogCall {
        std::string Folder, ProposedName;
    };
    struct ProgramCall {
        QString Program;
        QStringList Arguments;
    };

    fs::path root_, start_, home_, oldFolder_;
    std::unique_ptr<Tmainform> window_;
    std::vector<std::string> errors_, notices_;
    std::vector<DialogCall> dialogs_;
    std::optional<std::string> saveAnswer_;
    std::function<void()> saveDialogShown_;  // runs while the save dialog is "open"
    std::vector<DialogCall> pictureDialogs_;
    std::optional<QString> pictureAnswer_;
    std::function<void()> pictureDialogShown_;  // runs while the picture dialog is "open"

    std::vector<std::string> netcdfDialogs_;  // the folders "Open NetCDF data" was asked in
    std::optional<QString> netcdfAnswer_;     // the file it answers; empty: cancelled

    std::vector<ProgramCall> started_;
    bool programStarts_ = true;
    QString defaultEditor_;               // what the default application answers; empty: none started
    std::vector<QString> defaultOpened_;  // the files it was asked to open
};

inline const std::string kStartCaption = "Monthly statistic:";

}  // namespace cie::test
