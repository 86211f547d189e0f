// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/year_file.h"
#include "text/platform_error.h"
#include "viewer/settings_file.h"
#include "viewer/viewer_state.h"

namespace cie {
namespace {

namespace fs = std::filesystem;

// Checks how the folder settings are recorded and read back when the window starts. Start runs
// RecordStartFolders and then ReadFolderSettings on the same ViewerState, the second also when the
// first raised an error, and returns the error's text. Each test therefore sees three results: the
// text, the folders in state_ and the bytes of the settings file below a home folder of its own.
// Recording comes first, so a writable file ends up with the current start folder, while one that
// cannot be written decides the folders by the entries it has.
class FoldersTest : public ::testing::Test {
protected:
    // Only the home folder is made. CIE_temp and the file in it are left out, since the first
    // start has to create them.
    void SetUp() override {
        home_ = (fs::path(::testing::TempDir()) /
                 ("cie_home_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                    .string();
        fs::remove_all(home_);
        fs::create_directories(home_);
        ini_ = home_ + "/CIE_temp/CIE.ini";
    }
    // A read-only file gets its permissions back first. With ec passed, a file that was never made
    // raises nothing here.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(ini_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(home_, ec);
    }
    // A missing file reads as an empty string.
    std::string Settings() const {
        std::ifstream in(ini_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Does not mind an existing CIE_temp, so it can follow a start that has already made the
    // folder.
    void PutSettings(const std::string& bytes) const {
        fs::create_directories(home_ + "/CIE_temp");
        std::ofstream(ini_, std::ios::binary) << bytes;
    }
    void MakeSettingsReadOnly() const { fs::permissions(ini_, fs::perms::owner_read | fs::perms::group_read); }
    // The folders recorded, then read back, as the window does at start; the
    // error text the recording raised, if any.
    std::string Start(const std::string& from) {
        std::string error;
        try {
            RecordStartFolders(state_, home_, from);
        } catch (const PlatformError& e) {
            error = e.what();
        }
        // Runs after a failed recording too: the file may be unwritable and still readable.
        ReadFolderSettings(state_, home_);
        return error;
    }
    std::string home_, ini_;
    ViewerState state_;
};

TEST_F(FoldersTest, FirstStartCreatesTheWorkFolderAndTheFile) {
    EXPECT_EQ(Start("/srv/climate"), "");
    EXPECT_EQ(state_.AppDir, "/srv/climate");
    EXPECT_EQ(state_.Reader.DataDir, "/srv/climate/data");
    EXPECT_EQ(Settings(), "[CIE]\r\nPath=/srv/climate\r\nData=/srv/climate/data\r\n");
}

TEST_F(FoldersTest, RootStartJoinsWithoutTrimming) {
    // The data folder is the start folder plus "/data", so "/" gives "//data", which names the
    // same place on Linux.
    EXPECT_EQ(Start("/"), "");
    EXPECT_EQ(state_.Reader.DataDir, "//data");
}

TEST_F(FoldersTest, SecondStartFromAnotherFolderReplacesBothAndKeepsOtherLines) {
    EXPECT_EQ(Start("/first"), "");
    // The added section has a Path of its own, which must survive when the one in [CIE] is
    // replaced.
    std::string text = Settings() + "; a note of mine\r\n[Other]\r\nPath=/unrelated\r\n";
    PutSettings(text);
    EXPECT_EQ(Start("/second place"), "");
    EXPECT_EQ(Settings(),
              "[CIE]\r\nPath=/second place\r\nData=/second place/data\r\n; a note of mine\r\n"
              "[Other]\r\nPath=/unrelated\r\n");
    EXPECT_EQ(state_.AppDir, "/second place");
    EXPECT_EQ(state_.Reader.DataDir, "/second place/data");
}

TEST_F(FoldersTest, HandEditedDataIsOverwrittenBeforeItIsRead) {
    // A different Data entry lasts only until the next successful start: it is replaced by /a/data
    // before anything reads it.
    PutSettings("[CIE]\r\nPath=/a\r\nData=/elsewhere\r\n");
    EXPECT_EQ(Start("/a"), "");
    EXPECT_EQ(state_.Reader.DataDir, "/a/data");
}

TEST_F(FoldersTest, ReadOnlyFileRaisesAndTheFileDecidesTheFolders) {
    struct Case {
        const char* Rule;
        std::string File;
        std::string AppDir, DataDir;
    };
    // With writing refused, each entry is settled by itself. In the second case the file has no
    // Path, so AppDir stays /now, while DATA replaces /now/data. An empty Path is present and so
    // replaces /now with nothing.
    const Case cases[] = {
        {"both entries come from the file", "[CIE]\r\nPath=/old\r\nData=/old/data\r\n", "/old", "/old/data"},
        {"a missing entry keeps the start-up value", "[cie]\r\nDATA=/hand/made\r\n", "/now", "/hand/made"},
        {"an empty entry gives the empty folder", "[CIE]\r\nPath=\r\n", "", "/now/data"},
        {"a file without the section gives the start-up values", "[Other]\r\nPath=/x\r\n", "/now", "/now/data"},
    };
    for (const Case& c : cases) {
        // Folders left by the previous case would otherwise hide a value that this one fails to
        // set.
        state_ = ViewerState{};
        std::error_code firstRound;
        // From the second round on the file is still read-only and must be opened up before
        // PutSettings. In the first it does not exist yet, and the error lands in firstRound.
        fs::permissions(ini_, fs::perms::owner_all, fs::perm_options::add, firstRound);
        PutSettings(c.File);
        MakeSettingsReadOnly();
        EXPECT_EQ(Start("/now"), "Unable to write to " + ini_) << c.Rule;
        EXPECT_EQ(state_.AppDir, c.AppDir) << c.Rule;
        EXPECT_EQ(state_.Reader.DataDir, c.DataDir) << c.Rule;
        EXPECT_EQ(Settings(), c.File) << c.Rule;
    }
}

TEST_F(FoldersTest, UnwritablePlaceStopsAtPathAndReadingGivesTheStartUpValues) {
    // A plain file where the work folder should be: nothing can be made or written.
    std::ofstream(home_ + "/CIE_temp") << "not a folder";
    EXPECT_EQ(Start("/now"), "Unable to write to " + ini_);
    EXPECT_EQ(state_.AppDir, "/now");
    EXPECT_EQ(state_.Reader.DataDir, "/now/data");
}

TEST_F(FoldersTest, SettingsFileBeyondTheBoundIsSaidLeftAsItIsAndTheStartFoldersAreUsed) {
    PutSettings("[CIE]\r\nPath=/from/the/file\r\nData=/from/the/file/data\r\n");
    // One byte over the bound. The entries at its head are intact, yet neither may be used.
    fs::resize_file(ini_, kMaxSettingsBytes + 1);
    EXPECT_EQ(Start("/now"), "The settings file " + ini_ +
                                 " is larger than 1048576 bytes; it is left as it is and the default folders are used");
    EXPECT_EQ(state_.AppDir, "/now");
    EXPECT_EQ(state_.Reader.DataDir, "/now/data");
    EXPECT_EQ(fs::file_size(ini_), kMaxSettingsBytes + 1);
}

TEST_F(FoldersTest, DeletedStartFolderIsSaidAndNoFolderIsTaken) {
    const fs::path start = fs::path(home_) / "start";
    fs::create_directory(start);
    // The current folder belongs to the whole process, so it is put back before the checks; later
    // tests would otherwise run in a folder that is gone.
    const fs::path before = fs::current_path();
    fs::current_path(start);
    fs::remove(start);
    std::string error;
    // CurrentFolder is evaluated as an argument, so when it raises, RecordStartFolders is never
    // entered and state_ keeps its empty folders.
    try {
        // As the window runs it at start.
        RecordStartFolders(state_, home_, CurrentFolder());
    } catch (const PlatformError& e) {
        error = e.what();
    }
    fs::current_path(before);
    EXPECT_EQ(error, "The start folder no longer exists");
    EXPECT_EQ(state_.AppDir, "");
    EXPECT_EQ(state_.Reader.DataDir, "");
    // An empty data folder must not turn into a path such as /1958.txt.
    EXPECT_EQ(YearFilePath(state_.Reader.DataDir, 1958), "") << "no year file at the root";
}

}  // namespace
}  // namespace cie
