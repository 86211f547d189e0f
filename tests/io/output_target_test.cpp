// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/output_target.h"

#include <sstream>

#include "io_fixture.h"

namespace cie {
namespace {

using test::FolderEntries;
using test::ReadBytes;

class OutputTargetTest : public test::IoTest {};

TEST(OutputFormatOf, EachNamingDecidesByTheNameAlone) {
    struct Case {
        const char* Name;
        OutputNaming Naming;
        std::optional<OutputFormat> Format;  // empty: refused
    };
    const Case cases[] = {
        {"a.nc", OutputNaming::Csv, OutputFormat::Csv},
        {"-", OutputNaming::Csv, OutputFormat::Csv},
        {"a.csv", OutputNaming::Netcdf, OutputFormat::Netcdf},
        {"a.nc", OutputNaming::NetcdfOrCsv, OutputFormat::Netcdf},
        {"a.txt", OutputNaming::NetcdfOrCsv, OutputFormat::Csv},
        {"dir.nc/a", OutputNaming::NetcdfOrCsv, OutputFormat::Csv},
        {"a.nc", OutputNaming::SuffixOrStandard, OutputFormat::Netcdf},
        {"a.csv", OutputNaming::SuffixOrStandard, OutputFormat::Csv},
        {"-", OutputNaming::SuffixOrStandard, OutputFormat::Csv},
        {"a.txt", OutputNaming::SuffixOrStandard, std::nullopt},
        {"csv", OutputNaming::SuffixOrStandard, std::nullopt},
    };
    for (const Case& c : cases) {
        try {
            const OutputFormat format = OutputFormatOf(c.Name, c.Naming, "grid-stats");
            EXPECT_EQ(std::optional(format), c.Format) << c.Name;
        } catch (const PlatformError& e) {
            EXPECT_FALSE(c.Format) << c.Name << ": " << e.what();
            EXPECT_EQ(std::string(e.what()), std::string("grid-stats writes OUT.nc, OUT.csv or - (CSV on standard "
                                                         "output), and ") +
                                                 c.Name + " is none of them");
        }
    }
}

TEST_F(OutputTargetTest, FileShowsOnlyOnCommitAndAnUncommittedOneKeepsTheOlder) {
    test::WriteBytes(dir_ / "out.csv", "older");
    {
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
    broken.setstate(std::ios::badbit);
    OutputTarget failing("-", OutputFormat::Csv, &broken);
    failing.Stream() << "rows";
    EXPECT_THROW(failing.Commit(), PlatformError);
}

TEST_F(OutputTargetTest, TargetThatCannotBeWrittenFailsWhenOpened) {
    for (const OutputFormat format : {OutputFormat::Csv, OutputFormat::Netcdf}) {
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
