// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/output_target.h"

#include <sstream>

#include "io_fixture.h"

namespace cie {
namespace {

using test::FolderEntries;
using test::ReadBytes;

// Checks how an output name and the forms a command writes settle the format, and when written
// data becomes visible under its final name. The format cases are a plain table and touch no file.
// The other tests open a target, write through its stream and commit it, and look at the folder or
// the given stream in between. Refusals are compared by their full text.
class OutputTargetTest : public test::IoTest {};

TEST(OutputFormatOf, OneRuleForEveryCommandByTheFormsItWrites) {
    constexpr OutputForms kCsv{true, false}, kNetcdf{false, true}, kBoth{true, true};
    struct Case {
        const char* Name;
        OutputForms Forms;
        std::optional<OutputFormat> Format;  // empty: refused
    };
    // The ending decides, in either letter case. A bare "csv", a folder's ending as in dir.nc/a,
    // and ".nc" with nothing before the dot do not count as one. "-" and "show" mean CSV, so a
    // command that writes only NetCDF refuses them.
    const Case cases[] = {
        {"a.csv", kBoth, OutputFormat::Csv},
        {"a.nc", kBoth, OutputFormat::Netcdf},
        {"-", kBoth, OutputFormat::Csv},
        {"show", kBoth, OutputFormat::Csv},
        {"dir/CELLS.CSV", kBoth, OutputFormat::Csv},
        {"a.Nc", kBoth, OutputFormat::Netcdf},
        {"a.txt", kBoth, std::nullopt},
        {"csv", kBoth, std::nullopt},
        {"dir.nc/a", kBoth, std::nullopt},
        {".nc", kBoth, std::nullopt},
        {"show.nc", kBoth, OutputFormat::Netcdf},
        {"a.nc", kCsv, std::nullopt},
        {"-", kCsv, OutputFormat::Csv},
        {"a.csv", kNetcdf, std::nullopt},
        {"-", kNetcdf, std::nullopt},
        {"show", kNetcdf, std::nullopt},
        {"uv", kNetcdf, std::nullopt},
    };
    for (const Case& c : cases) {
        try {
            const OutputFormat format = OutputFormatOf(c.Name, c.Forms, "cmd");
            // A name that should be refused but returns a format fails here too, because a filled
            // optional is unequal to an empty one.
            EXPECT_EQ(std::optional(format), c.Format) << c.Name;
        } catch (const PlatformError& e) {
            EXPECT_FALSE(c.Format) << c.Name << ": " << e.what();
        }
    }
    struct Message {
        OutputForms Forms;
        const char* Text;
    };
    const Message messages[] = {
        {kBoth, "cmd writes OUT.csv, OUT.nc, or CSV to standard output with - or show; 'x.txt' is none of these"},
        {kCsv, "cmd writes OUT.csv, or CSV to standard output with - or show; 'x.txt' is none of these"},
        {kNetcdf, "cmd writes OUT.nc only (a NetCDF file cannot go to standard output); 'x.txt' is none of these"},
    };
    for (const Message& m : messages) {
        try {
            OutputFormatOf("x.txt", m.Forms, "cmd");
            ADD_FAILURE() << "x.txt taken";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), m.Text);
        }
    }
    EXPECT_EQ(OutputFormsUsage(kBoth), "OUT.csv|OUT.nc|-|show");
    EXPECT_EQ(OutputFormsUsage(kCsv), "OUT.csv|-|show");
    EXPECT_EQ(OutputFormsUsage(kNetcdf), "OUT.nc");
}

TEST_F(OutputTargetTest, FileShowsOnlyOnCommitAndAnUncommittedOneKeepsTheOlder) {
    test::WriteBytes(dir_ / "out.csv", "older");
    {
        // This target goes out of scope without a commit, so its destructor has to drop the new
        // text and the temporary file.
        OutputTarget target(At("out.csv"), OutputFormat::Csv);
        target.Stream() << "new text";
        EXPECT_EQ(ReadBytes(dir_ / "out.csv"), "older") << "nothing shows before the commit";
    }
    EXPECT_EQ(ReadBytes(dir_ / "out.csv"), "older") << "given up: the older file stays";
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{"out.csv"}) << "no temporary file left";
    OutputTarget target(At("out.csv"), OutputFormat::Csv);
    target.Stream() << "new text";
    target.Commit();
    EXPECT_EQ(ReadBytes(dir_ / "out.csv"), "new text");
}

TEST_F(OutputTargetTest, StandardOutputIsTheStreamGivenAndAFailedOneIsAnError) {
    std::ostringstream standard;
    OutputTarget target("-", OutputFormat::Csv, &standard);
    target.Stream() << "rows";
    target.Commit();
    EXPECT_EQ(standard.str(), "rows");
    EXPECT_EQ(FolderEntries(dir_), std::vector<std::string>{});

    std::ostringstream broken;
    // Inserting into a stream that is already bad does nothing and, by default, throws nothing, so
    // the lost rows can only be reported by Commit.
    broken.setstate(std::ios::badbit);
    OutputTarget failing("-", OutputFormat::Csv, &broken);
    failing.Stream() << "rows";
    EXPECT_THROW(failing.Commit(), PlatformError);
}

TEST_F(OutputTargetTest, TargetThatCannotBeWrittenFailsWhenOpened) {
    for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Netcdf}) {
        // The folder "none" does not exist, so the constructor must throw before a write or commit
        // is reached. Both formats get the same .nc name: the format argument is what varies here.
        const std::string nowhere = At("none/out.nc");
        try {
            OutputTarget target(nowhere, format);
            ADD_FAILURE() << "no error";
        } catch (const PlatformError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + nowhere + ": No such file or directory");
        }
    }
}

}  // namespace
}  // namespace cie
