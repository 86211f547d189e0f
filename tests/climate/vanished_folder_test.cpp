// SPDX-License-Identifier: GPL-3.0-or-later
// A target folder removed while its file is written: every writer reports
// the system's reason, and nothing is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/period_difference.h"
#include "support/files.h"
#include "support/random_years.h"
#include "text/platform_error.h"
#include "viewer/analysis_files.h"

namespace cie {
namespace {

namespace fs = std::filesystem;

// Removes the target's folder while an export is under way and expects the same error from each
// writer. SetUp leaves one year file, from which the test reads its statistics and comparison
// once, before a folder vanishes. Each case then runs twice on a new folder, which is removed
// either between constructing the target and writing, or between writing and Commit. After each
// round the year file must be the only entry left.
class VanishedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshTestFolder();
        test::WriteYearFile(dir_, 1960, test::RandomYearText(1960, 60));
    }
    fs::path dir_;
};

TEST_F(VanishedFolder, EveryWriterGivesNoSuchFileOrDirectory) {
    const AnalysisSource source{dir_.string(), [](std::int32_t) {}, [](const std::string&) {}};
    const GridStatistics stats = ReadGridStatistics(source, {1960, 1960});
    const std::vector<CellChange> changes = ReadPeriodComparison(source, {1960, 1960}, {1960, 1960}, ClimateRules{});
    const FileDescription description{"history", "title", ""};
    struct Case {
        const char* Writer;
        const char* Name;
        OutputFormat Format;
        std::function<void(OutputTarget&)> Write;
    };
    const Case cases[] = {
        {"grid statistics, NetCDF", "g.nc", OutputFormat::Netcdf,
         [&](OutputTarget& t) { SaveGridStatistics(t, stats, ";", description); }},
        {"grid statistics, CSV", "g.csv", OutputFormat::Csv,
         [&](OutputTarget& t) { SaveGridStatistics(t, stats, ";", description); }},
        {"daily doses, NetCDF", "d.nc", OutputFormat::Netcdf,
         [&](OutputTarget& t) {
             SaveDailyDoses(t, source, {1960, 1960}, description);
         }},
        {"comparison, NetCDF", "c.nc", OutputFormat::Netcdf,
         [&](OutputTarget& t) {
             SavePeriodComparison(t, changes, {1960, 1960}, {1960, 1960}, ClimateRules{}, ";", description);
         }},
        {"comparison, CSV", "c.csv", OutputFormat::Csv,
         [&](OutputTarget& t) {
             SavePeriodComparison(t, changes, {1960, 1960}, {1960, 1960}, ClimateRules{}, ";", description);
         }},
    };
    for (const Case& c : cases) {
        for (const bool beforeWriting : {true, false}) {
            const fs::path folder = dir_ / "gone";
            // Made anew in each round, since the round before removed it with all its content.
            fs::create_directory(folder);
            const std::string path = (folder / c.Name).string();
            // Stays empty if nothing throws and then fails the comparison below, so a silent
            // success is caught too.
            std::string error;
            try {
                // Declared inside the try block, so the target is destroyed before the folder is
                // inspected, with or without an exception.
                OutputTarget target(path, c.Format);
                // Removed as `rm -r` would, with whatever the writer has there by then.
                if (beforeWriting) fs::remove_all(folder);
                c.Write(target);
                // Reached only when the writer finished without an error, so here it is Commit
                // that has to notice the loss.
                if (!beforeWriting) fs::remove_all(folder);
                target.Commit();
            } catch (const PlatformError& e) {
                error = e.what();
            }
            EXPECT_EQ(error, "Unable to write to " + path + ": No such file or directory")
                << c.Writer << (beforeWriting ? ", removed before writing" : ", removed before the commit");
            EXPECT_EQ(test::FolderEntries(dir_), (std::vector<std::string>{"1960.txt"})) << c.Writer;
        }
    }
}

}  // namespace
}  // namespace cie
