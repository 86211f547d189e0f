// SPDX-License-Identifier: GPL-3.0-or-later
// The window's own options, read before Qt gets the rest of the line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/viewer_command_line.h"

namespace cie {
namespace {

using Strings = std::vector<std::string>;

// Each row is a whole argument list with the program name first. That name is kept at the head of
// Qt's list, even when the rest of the line is refused with an error.
TEST(ViewerCommandLine, OurOptionsAreTakenAndTheRestGoesToQt) {
    struct Case {
        const char* Rule;
        Strings Args;
        // An absent value stands both for an option that was not given and for one given without a
        // usable value; Error tells the two apart.
        std::optional<std::string> Folder;
        bool Version, Help;
        // What is left for Qt, in the order typed: in the platform row "offscreen" stays behind
        // "-platform" although the folder after them is taken out.
        Strings Qt;
        std::optional<std::string> Error;
    };
    const Case cases[] = {
        {"nothing", {"cie-viewer"}, {}, false, false, {"cie-viewer"}, {}},
        {"folder as two words", {"v", "--folder", "/d"}, "/d", false, false, {"v"}, {}},
        {"folder with =", {"v", "--folder=/d e"}, "/d e", false, false, {"v"}, {}},
        {"folder named like an option", {"v", "--folder", "--version"}, "--version", false, false, {"v"}, {}},
        {"Qt's options pass",
         {"v", "-platform", "offscreen", "--folder", "x"},
         "x",
         false,
         false,
         {"v", "-platform", "offscreen"},
         {}},
        {"version", {"v", "--version"}, {}, true, false, {"v"}, {}},
        {"help", {"v", "-h"}, {}, false, true, {"v"}, {}},
        {"folder without value", {"v", "--folder"}, {}, false, false, {"v"}, "--folder wants a folder"},
        {"empty folder", {"v", "--folder="}, {}, false, false, {"v"}, "--folder wants a folder"},
    };
    // Comparing the five results on each row also catches an option that sets a neighbour's field.
    for (const auto& c : cases) {
        const ViewerCommandLine line = ParseViewerCommandLine(c.Args);
        EXPECT_EQ(line.Folder, c.Folder) << c.Rule;
        EXPECT_EQ(line.Version, c.Version) << c.Rule;
        EXPECT_EQ(line.Help, c.Help) << c.Rule;
        EXPECT_EQ(line.Error, c.Error) << c.Rule;
        EXPECT_EQ(line.QtArguments, c.Qt) << c.Rule;
    }
}

TEST(ViewerCommandLine, DataAndItsVariable) {
    struct Case {
        const char* Rule;
        Strings Args;
        // Variable stays set when --var comes without --data, so a caller has to look at Error
        // before using it.
        std::optional<std::string> Data, Variable, Error;
    };
    const Case cases[] = {
        {"data as two words", {"v", "--data", "uv.nc"}, "uv.nc", {}, {}},
        {"data with = and a variable", {"v", "--data=uv_*.nc", "--var", "uvd"}, "uv_*.nc", "uvd", {}},
        {"data without value", {"v", "--data"}, {}, {}, "--data wants a folder or a NetCDF file"},
        {"empty variable", {"v", "--data", "uv.nc", "--var="}, "uv.nc", {}, "--var wants a variable's name"},
        {"a variable without data",
         {"v", "--var", "uvd"},
         {},
         "uvd",
         "--var names a variable of a NetCDF --data, and there is none"},
    };
    for (const auto& c : cases) {
        const ViewerCommandLine line = ParseViewerCommandLine(c.Args);
        EXPECT_EQ(line.Data, c.Data) << c.Rule;
        EXPECT_EQ(line.Variable, c.Variable) << c.Rule;
        EXPECT_EQ(line.Error, c.Error) << c.Rule;
    }
}

TEST(ViewerCommandLine, StartFolderMustBeAFolderWeCanEnter) {
    namespace fs = std::filesystem;
    // The current folder belongs to the whole process, so it is kept here and put back before the
    // test ends.
    const fs::path before = fs::current_path();
    const fs::path root = fs::path(::testing::TempDir()) / "cie_viewer_start_folder";
    fs::remove_all(root);
    fs::create_directories(root / "start");
    { std::ofstream(root / "file") << "x"; }
    // The two refusals run before the success, so that the check against the old folder shows that
    // neither of them moved the process.
    EXPECT_EQ(EnterStartFolder((root / "missing").string()),
              "--folder " + (root / "missing").string() + ": no such folder");
    EXPECT_EQ(EnterStartFolder((root / "file").string()), "--folder " + (root / "file").string() + ": not a folder");
    EXPECT_EQ(fs::current_path(), before);
    // No value means success; a value is the message to show.
    EXPECT_EQ(EnterStartFolder((root / "start").string()), std::nullopt);
    EXPECT_EQ(fs::current_path(), root / "start");
    // Step out before deleting, because some systems refuse to remove a folder that is in use as
    // the current one.
    fs::current_path(before);
    fs::remove_all(root);
}

}  // namespace
}  // namespace cie
