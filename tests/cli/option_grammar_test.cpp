// SPDX-License-Identifier: GPL-3.0-or-later
// The grammar of `cie`'s command line: the last of a repeated option wins,
// a subcommand's options stand on either side of its name, an option
// without effect is refused, and every output is named by one rule.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/help.h"
#include "cli/option_table.h"
#include "cli/run.h"
#include "cli/subcommands.h"
#include "support/files.h"
#include "support/year_data.h"

namespace cie {
namespace {

// Runs whole `cie` command lines inside the test process and checks the exit status, standard
// output and standard error of each. The fixture gives a test its own folder with two small year
// files, and its Run puts `--data` for them in front, so that a case lists only the arguments it
// is about. Refusals are compared as complete messages with status 2, while accepted lines are
// mostly compared with the output of an equivalent line instead of fixed figures. The last test
// runs no command: it holds the help texts against the option table.
struct Result {
    int Status = -1;
    std::string Out, Err;
};

// The tail of each refusal message compared below. Its leading newline ends the message's own
// line, so a case's Err holds just the text after "cie: " and before this.
constexpr const char* kTryHelp = "\nTry 'cie --help' for more information.\n";

class OptionGrammarTest : public ::testing::Test {
protected:
    // The folder carries the test's name, so tests running at the same time write to different
    // places. Year files go into `data`, outputs beside it.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = test::FreshFolder(std::string("grammar_") + info->name());
        data_ = (dir_ / "data").string();
        std::filesystem::create_directory(data_);
        // 1958 has a different dose at each of 43, 50 and 51 N, the latitudes that the cases
        // select with --lat and --region; 1959 has one at 50 N only.
        test::YearData().Dose(1, 1, 50, 0, "2").Dose(1, 1, 43, 0, "4").Dose(1, 1, 51, 0, "3").WriteTo(data_, 1958);
        test::YearData().Dose(1, 1, 50, 0, "3").WriteTo(data_, 1959);
    }
    // Takes the arguments by value because it inserts `--data` before them. Standing first, that
    // value gives way to a later `--data` in the arguments, on which the case "--data overridden"
    // depends.
    Result Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", data_});
        std::ostringstream out, err;
        Result r;
        r.Status = cli::RunCie(args, out, err, nullptr);
        r.Out = out.str();
        r.Err = err.str();
        return r;
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
    std::string data_;
};

// A case runs twice, with the repeated option and without its earlier values, and both runs must
// print the same text.
TEST_F(OptionGrammarTest, TheLastOfARepeatedOptionWins) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args, Same;  // Same: the command line without the overridden values
    };
    // The values need not stand next to each other. In the case for --region the wide region comes
    // before the subcommand's name and 50..51,0..0 after it, so the last one is found over the
    // whole line and not for each side separately.
    const Case cases[] = {
        {"dates and cell of the steps",
         {"--to", "1958-6-30", "--lat", "43", "--to", "1958-11-18", "read-year", "show"},
         {"--to", "1958-11-18", "--lat", "43", "read-year", "show"}},
        {"a cell overridden",
         {"--lat", "60", "--lat", "51", "read-year", "show"},
         {"--lat", "51", "read-year", "show"}},
        {"--data overridden", {"--data", "nowhere", "--data", "", "read-year", "show"}, {}},
        {"separator and years of a subcommand",
         {"--sep", ";", "grid-stats", "-", "--years", "1959", "--sep", ",", "--years", "1958"},
         {"--sep", ",", "grid-stats", "-", "--years", "1958"}},
        {"region of an analysis",
         {"--region", "31..80,-25..35", "region-stats", "show", "--region", "50..51,0..0"},
         {"--region", "50..51,0..0", "region-stats", "show"}},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.Args);
        // An empty Same marks the case that has to be refused. There is no output to compare then,
        // so the message itself shows which value was used.
        if (c.Same.empty()) {
            EXPECT_EQ(r.Status, 2) << c.Rule;
            EXPECT_EQ(r.Err, std::string("cie: --data wants a folder") + kTryHelp) << c.Rule << ": the last one counts";
            continue;
        }
        const Result same = Run(c.Same);
        EXPECT_EQ(r.Status, 0) << c.Rule << ": " << r.Err;
        EXPECT_EQ(r.Out, same.Out) << c.Rule;
        // Two empty outputs would be equal too, so the comparison above proves something only if
        // there is text.
        EXPECT_FALSE(r.Out.empty()) << c.Rule;
    }
}

TEST_F(OptionGrammarTest, ASubcommandsOptionsStandOnEitherSideOfItsName) {
    // All options before the name, all after it, and one on each side in the `--name=value`
    // spelling, with the `-` for standard output moving as well.
    const std::vector<std::vector<std::string>> sides = {
        {"--sep", ",", "--years", "1958-1959", "grid-stats", "-"},
        {"grid-stats", "-", "--sep", ",", "--years", "1958-1959"},
        {"--years=1958-1959", "grid-stats", "--sep=,", "-"},
    };
    const Result first = Run(sides[0]);
    EXPECT_EQ(first.Status, 0) << first.Err;
    // The commas show that --sep reached the table. The newline in front of the header leaves room
    // for the comment line that comes before it.
    EXPECT_NE(first.Out.find("\nlat,lon,month,avg_monthly_sum,avg_daily_sum,min_daily_sum,max_daily_sum\n"),
              std::string::npos);
    for (const auto& args : sides) EXPECT_EQ(Run(args).Out, first.Out) << args[0];

    const Result before = Run({"--region", "50..51,0..0", "--years", "1958", "region-daily", "show"});
    const Result after = Run({"region-daily", "show", "--years", "1958", "--region", "50..51,0..0"});
    EXPECT_EQ(before.Status, 0) << before.Err;
    EXPECT_EQ(before.Out, after.Out);
    // Here the argument `show` stands between two options, so an option's value must not be taken
    // for the output, nor the output for a value.
    const Result cell = Run({"trend", "--lat", "50", "show", "--lon", "0"});
    EXPECT_EQ(cell.Status, 0) << cell.Err;
}

// Options that are valid for some command are given where they change nothing. The run must end
// with status 2, print nothing on standard output and list what the command does take.
TEST_F(OptionGrammarTest, AnOptionWithoutEffectIsRefusedSayingSo) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        std::string Err;
    };
    // What has an effect can depend on the form of the output. For grid-stats, --sep is refused
    // for g.nc but listed for CSV, and --title is refused for g.csv but listed for NetCDF, so
    // these messages add "writing NetCDF" or "writing CSV" to the name. A change to the option
    // table changes these lists, order included.
    const Case cases[] = {
        {"years of compare come from its periods",
         {"compare", "--years", "1958", "1958-1958", "1959-1959", Path("c.csv")},
         "--years has no effect on compare, which takes --data, --var, --sep, --max-missing-days, --max-missing-run, "
         "--min-years, --polar-night, --polar-night-below"},
        {"a region's share of area means nothing to a cell's climatology",
         {"--min-coverage", "50", "climatology", Path("r.csv")},
         "--min-coverage has no effect on climatology, which takes --data, --var, --sep, --years, "
         "--max-missing-days, --max-missing-run, --min-years, --polar-night, --polar-night-below"},
        {"a title on a CSV file",
         {"trend", Path("t.csv"), "--title", "X"},
         "--title has no effect on trend, which takes --data, --var, --lat, --lon, --sep, --region, --years, "
         "--max-missing-days, --max-missing-run, --polar-night, --polar-night-below, --min-coverage, "
         "--serial-correction"},
        {"a separator on a NetCDF file",
         {"grid-stats", Path("g.nc"), "--sep", ","},
         "--sep has no effect on grid-stats writing NetCDF, which takes --data, --var, --years, --title, "
         "--institution"},
        {"a title on grid-stats' CSV",
         {"grid-stats", Path("g.csv"), "--title", "X"},
         "--title has no effect on grid-stats writing CSV, which takes --data, --var, --sep, --years"},
        {"compare's CSV takes no title",
         {"compare", "1958-1958", "1959-1959", Path("c.csv"), "--institution", "I"},
         "--institution has no effect on compare writing CSV, which takes --data, --var, --sep, --max-missing-days, "
         "--max-missing-run, --min-years, --polar-night, --polar-night-below"},
        {"years of the steps come from --from and --to",
         {"--years", "1958", "read-year", "show"},
         "--years has no effect on the steps, which take --data, --var, --from, --to, --lat, --lon, --sep"},
        {"dates of a subcommand",
         {"--to", "1959-1-1", "to-netcdf", Path("u.nc")},
         "--to has no effect on to-netcdf, which takes --data, --var, --years, --title, --institution"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.Args);
        EXPECT_EQ(r.Status, 2) << c.Rule;
        EXPECT_EQ(r.Err, "cie: " + c.Err + kTryHelp) << c.Rule;
        EXPECT_EQ(r.Out, "") << c.Rule;
    }
    // These are the output names used in the cases above; a refused command must not leave even an
    // empty file. A new case with another name needs an entry here.
    for (const char* name : {"c.csv", "r.csv", "t.csv", "g.nc", "g.csv", "u.nc"})
        EXPECT_FALSE(std::filesystem::exists(dir_ / name)) << name;
}

// The ending picks the form whatever its case, `-` and `show` mean standard output, and a
// subcommand refuses other names. The exports of the steps are the exception: daily-sums accepts
// d.txt.
TEST_F(OptionGrammarTest, EveryOutputIsNamedByOneRule) {
    struct Case {
        const char* Rule;
        std::vector<std::string> Args;
        const char* File;      // written, or nullptr: standard output or nothing
        std::string OutStart;  // of standard output
        std::string Err;       // empty: done
    };
    const std::string compareHead = "# B - A of the normal monthly sums";
    // A refusal lists only the forms that the subcommand can write and quotes the output as it was
    // given, folder included, which is why the expected texts are built with Path.
    const Case cases[] = {
        {"compare's show prints", {"compare", "1958-1958", "1959-1959", "show"}, nullptr, compareHead, ""},
        {"compare's - is standard output", {"compare", "1958-1958", "1959-1959", "-"}, nullptr, compareHead, ""},
        {"compare's .NC in any case", {"compare", "1958-1958", "1959-1959", Path("c.NC")}, "c.NC", "", ""},
        {"grid-stats' .CSV in any case", {"grid-stats", Path("cells.CSV")}, "cells.CSV", "", ""},
        {"a step's export with .CSV", {"read-year", "monthly-stat=" + Path("s.CSV")}, "s.CSV", "", ""},
        {"region-stats writes no NetCDF",
         {"--region", "50..51,0..0", "region-stats", Path("r.nc")},
         nullptr,
         "",
         "region-stats writes OUT.csv, or CSV to standard output with - or show; '" + Path("r.nc") +
             "' is none of these"},
        {"compare refuses a name without .csv or .nc",
         {"compare", "1958-1958", "1959-1959", Path("change")},
         nullptr,
         "",
         "compare writes OUT.csv, OUT.nc, or CSV to standard output with - or show; '" + Path("change") +
             "' is none of these"},
        {"to-netcdf writes no CSV",
         {"to-netcdf", "show"},
         nullptr,
         "",
         "to-netcdf writes OUT.nc only (a NetCDF file cannot go to standard output); 'show' is none of these"},
        {"a step's export takes any name, as the window's save dialog does",
         {"daily-sums=" + Path("d.txt")},
         "d.txt",
         "",
         ""},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.Args);
        // On success standard error is shown if the status is wrong but not compared, so a mere
        // note there does not fail a case.
        if (c.Err.empty()) {
            EXPECT_EQ(r.Status, 0) << c.Rule << ": " << r.Err;
        } else {
            EXPECT_EQ(r.Status, 2) << c.Rule;
            EXPECT_EQ(r.Err, "cie: " + c.Err + kTryHelp) << c.Rule;
        }
        // An OutStart left empty matches any output. The cut at 80 characters keeps a long table
        // out of the failure message.
        EXPECT_TRUE(r.Out.starts_with(c.OutStart)) << c.Rule << ": " << r.Out.substr(0, 80);
        if (c.File) {
            EXPECT_TRUE(std::filesystem::is_regular_file(dir_ / c.File)) << c.Rule;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "show"));
    // This name and r.nc were given as full paths to commands that must refuse them, so a file
    // here would mean that an output was created in spite of the refusal.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "change"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "r.nc"));
}

TEST_F(OptionGrammarTest, HelpAndVersionByWordAndShortOption) {
    const Result help = Run({"--help"});
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(Run({"help"}).Out, help.Out);
    EXPECT_EQ(Run({"-h"}).Out, help.Out);
    // The loop follows the table of subcommands, so a new one is covered without a change here;
    // the list of names in the refusal further down is written out and has to be extended by hand.
    for (const cli::Subcommand& subcommand : cli::Subcommands()) {
        const std::string name(subcommand.Name);
        const Result word = Run({"help", name});
        EXPECT_EQ(word.Status, 0) << name;
        EXPECT_EQ(word.Out, cli::SubcommandHelpText(subcommand)) << name;
        EXPECT_EQ(Run({name, "--help"}).Out, word.Out) << name;
        // The space after the name makes it match as a whole word.
        EXPECT_TRUE(word.Out.starts_with("Usage: cie " + name + " ")) << name;
    }
    const Result version = Run({"--version"});
    // Only the start is fixed, so a new version number does not break the test.
    EXPECT_TRUE(version.Out.starts_with("cie ")) << version.Out;
    EXPECT_EQ(Run({"-V"}).Out, version.Out);
    const Result unknown = Run({"help", "climate"});
    EXPECT_EQ(unknown.Status, 2);
    EXPECT_EQ(unknown.Err, std::string("cie: help: no subcommand 'climate'; the subcommands are to-netcdf, grid-stats, "
                                       "region-stats, region-daily, trend, compare, climatology") +
                               kTryHelp);
}

// A subcommand's help names exactly the options that take effect on it.
TEST(OptionTable, EachSubcommandsHelpListsTheOptionsItTakes) {
    for (const cli::Subcommand& subcommand : cli::Subcommands()) {
        const std::string help = cli::SubcommandHelpText(subcommand);
        for (const cli::OptionInfo& option : cli::ValueOptions()) {
            // One help text serves both forms, so an option belongs in it if it has an effect on
            // at least one form that the subcommand writes. For grid-stats, --sep counts through
            // CSV and --title through NetCDF. Writes is asked first, so that a form the subcommand
            // cannot write adds no option.
            const bool takes =
                (subcommand.Writes.Csv && cli::TakesEffect(option.Name, subcommand.Name, OutputFormat::Csv)) ||
                (subcommand.Writes.Netcdf && cli::TakesEffect(option.Name, subcommand.Name, OutputFormat::Netcdf));
            // The newline and the indent tie the match to the start of an option's own row, so a
            // mention in running text does not count. The space after the name keeps --polar-night
            // from matching the row of --polar-night-below.
            const std::string line = "\n  " + std::string(option.Name) + " " + std::string(option.Value) + " ";
            // Compared in both directions: a row that is missing fails, and so does a row for an
            // option without effect.
            EXPECT_EQ(help.find(line) != std::string::npos, takes) << subcommand.Name << " " << option.Name;
        }
    }
    // Needing an option is more than taking it: trend lists --region among its options in the
    // refusal above, yet runs without it.
    EXPECT_TRUE(cli::Needs("region-stats", "--region"));
    EXPECT_FALSE(cli::Needs("trend", "--region"));
}

}  // namespace
}  // namespace cie
