// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/help.h"

#include "cli/option_table.h"
#include "cli/steps.h"

namespace cie::cli {

namespace {

// Builds the help texts: the general one, the one for a single subcommand, and the usage line both
// share. Options, steps and subcommands come from their tables, so a new table entry shows up
// without a change here, while the prose around them is fixed. Whether an option is listed for a
// subcommand is asked of the same effect rules for each format it writes. Wrapped breaks the
// running text into lines and OptionLine uses it to set help beside an option's name.
std::string Padded(std::string_view text, std::size_t width) {
    std::string s(text);
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s + "  ";
}

constexpr std::size_t kOptionColumn = 18;

// Wraps the help with an indent as wide as the head, then replaces the first line's blanks with
// the head, so later lines align under the first. For "-h, --help", 10 characters are padded to
// 18, and with two blanks on either side the help starts after 22 columns. The help must not be
// empty: Wrapped would return an empty string and substr would throw.
std::string OptionLine(std::string_view shown, std::string_view help) {
    const std::string head = "  " + Padded(shown, kOptionColumn);
    const std::string body = Wrapped(help, head.size());
    return head + body.substr(head.size());
}

std::string Shown(const OptionInfo& option) { return std::string(option.Name) + " " + std::string(option.Value); }

// Where an option takes effect on `subcommand`: "" on every output it
// writes, "OUT.csv" or "OUT.nc" on one of two formats, nullptr on none.
const char* WhereEffective(std::string_view option, const Subcommand& subcommand) {
    // A format the subcommand does not write is never counted, whatever the effect rules say about
    // it.
    const bool csv = subcommand.Writes.Csv && TakesEffect(option, subcommand.Name, OutputFormat::Csv);
    const bool netcdf = subcommand.Writes.Netcdf && TakesEffect(option, subcommand.Name, OutputFormat::Netcdf);
    if (!csv && !netcdf) return nullptr;
    if (csv && netcdf) return "";
    // Exactly one format is effective here. It is named only if the subcommand writes both; with a
    // single format there is nothing to tell apart, so the result is "". Callers must therefore
    // test for nullptr and not for an empty string to learn that an option has no effect.
    return subcommand.Writes.Csv && subcommand.Writes.Netcdf ? (csv ? "OUT.csv" : "OUT.nc") : "";
}

}  // namespace

// Collects words in `line` and moves it to the result when the next word would not fit. Only
// blanks separate words, so an LF inside the text is kept as part of a word and not counted as a
// break. An empty text gives an empty result without an LF.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    std::string wrapped, line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        // The 1 is the blank before the word. With indent 22 and 50 characters in the line, a word
        // of 7 gives 80 and still fits, while one of 8 gives 81 and starts a new line. The test
        // for an empty line lets a word longer than the width stand alone and overrun instead of
        // producing an empty line first.
        if (!line.empty() && indent + line.size() + 1 + word.size() > width) {
            wrapped.append(indent, ' ').append(line).append("\n");
            line.clear();
        }
        // Two blanks in a row yield an empty word, which is skipped, so runs of blanks shrink to
        // one.
        if (!word.empty()) {
            if (!line.empty()) line += ' ';
            line.append(word);
        }
        // Steps over the blank; after the last word this lies past the end and stops the loop.
        start = end + 1;
    }
    // The last line is still pending when the loop ends.
    if (!line.empty()) wrapped.append(indent, ' ').append(line).append("\n");
    return wrapped;
}

std::string SubcommandUsage(const Subcommand& subcommand) {
    std::string usage(subcommand.Name);
    if (subcommand.TakesPeriods) usage += " A1-A2 B1-B2";
    usage.append(" ").append(OutputFormsUsage(subcommand.Writes));
    for (const OptionInfo& option : ValueOptions()) {
        // Where the doses come from is every command's: not repeated in each usage.
        if (!WhereEffective(option.Name, subcommand) || option.Name == "--data" || option.Name == "--var") continue;
        // A needed option stands bare and any other in square brackets, so "--years=..." becomes
        // "[--years=...]" where it may be left out.
        const bool needed = Needs(subcommand.Name, option.Name);
        // "=" keeps an option and its value on one line of the usage.
        usage.append(needed ? " " : " [")
            .append(option.Name)
            .append("=")
            .append(option.Value)
            .append(needed ? "" : "]");
    }
    return usage;
}

std::string SubcommandHelpText(const Subcommand& subcommand) {
    const std::string name(subcommand.Name);
    // Wrapped already ends its text with LF, so the extra one makes the empty line between usage
    // and description.
    std::string text = Wrapped("Usage: cie " + SubcommandUsage(subcommand), 0) + "\n" + Wrapped(subcommand.Help, 0);
    text += "\nOptions, before or after " + name + " (the last of a repeated option wins):\n";
    for (const OptionInfo& option : ValueOptions()) {
        const char* where = WhereEffective(option.Name, subcommand);
        if (!where) continue;
        std::string help(option.Help);
        // `where` is "" for an option that counts for every output, and then no restriction is
        // added.
        if (*where) help += std::string(" (") + where + " only)";
        if (Needs(subcommand.Name, option.Name)) help += "; needed";
        text += OptionLine(Shown(option), help);
    }
    std::string out = "OUT: ";
    out.append(OutputFormsUsage(subcommand.Writes)).append(".");
    // The .nc rule is joined to the CSV sentence only when both formats are written; a subcommand
    // without CSV gets the NetCDF sentence alone, without - and show.
    if (subcommand.Writes.Csv)
        out += " A name ending in .csv (any case) is a CSV file" +
               std::string(subcommand.Writes.Netcdf ? ", one ending in .nc a NetCDF file" : "") +
               "; - and show write the CSV to standard output.";
    else
        out += " A name ending in .nc (any case) is a NetCDF file.";
    text.append("\n").append(Wrapped(out, 0));
    text += Wrapped("Any other option has no effect on " + name + " and is refused.", 0);
    return text;
}

std::string HelpText() {
    // The fixed paragraphs do not pass through Wrapped: their line breaks are set by hand, and an
    // edit must keep each line within 80 columns itself.
    std::string text =
        "Usage: cie [OPTION]... STEP...\n"
        "  or:  cie SUBCOMMAND ARG... [OPTION]...\n"
        "  or:  cie help [SUBCOMMAND]\n"
        "\n"
        "Views and exports the climatology of daily erythemal UV doses (kJ/m2) over\n"
        "Europe 1958-2002 without the window: each STEP is one of the window's\n"
        "commands, run in the order given on one state, at the location and dates\n"
        "of the options. The run starts as the window does when shown: table\n"
        "headings written, nothing read yet.\n"
        "\n"
        "Options:\n";
    for (const OptionInfo& option : ValueOptions()) text += OptionLine(Shown(option), option.Help);
    // These three take no value and are not drawn from ValueOptions, so they are added by hand.
    text += OptionLine("-h, --help", "show this text; cie help NAME or cie NAME --help: a subcommand's");
    text += OptionLine("-V, --version", "show the version and end");
    text += OptionLine("--", "end of the options: what follows is a step, a period or a file name");
    text +=
        "\n"
        "Options come before the steps, and before or after a subcommand's name;\n"
        "the last value of a repeated option wins. Defaults are the window's start\n"
        "values. Years lie in 1958..2002 (decimal digits only), months in 1..12, days in\n"
        "1..31. A date is not checked as a date: 1958-4-31 is accepted, and fails\n"
        "only in an export that needs it (daily-sums, monthly-sums). The end date may\n"
        "lie before the start date, as in the window: nothing is read then. An\n"
        "option that has no effect on what runs is refused.\n"
        "\n"
        "Steps:\n";
    // A step's help is not wrapped. It starts after 2 + 17 + 2 = 21 columns, which leaves 59 for
    // it on a line of 80. "monthly-sums=FILE" fills the 17 exactly; a longer name would push its
    // help out of the column.
    for (const StepKind& kind : StepKinds())
        text +=
            "  " + Padded(std::string(kind.Name) + (kind.TakesFile ? "=FILE" : ""), 17) + std::string(kind.Help) + "\n";
    text +=
        "\n"
        "A missing year file reads as a year without data. `show` prints the\n"
        "caption above the table, the 14 rows of the table with a TAB between\n"
        "cells, and the day value, one per line. Export files end their lines with\n"
        "CR LF and write the degree sign as the byte 0xB0; an existing FILE is\n"
        "replaced only once the whole export has been written.\n"
        "\n"
        "--data may name a CF NetCDF file of daily doses on the year files' grid\n"
        "instead (or a quoted pattern naming several, one per year say): every step\n"
        "and subcommand reads its days as it reads the year files. Its latitudes may\n"
        "fall, its longitudes run 0..360, its calendar be any of CF's; doses in kJ m-2,\n"
        "J m-2 or W s m-2; a dose that is marked missing or <= 0 is no dose. The years\n"
        "are then the file's: the dates and spans given must lie within them, and\n"
        "those left out run from its first year to its last. On a file of another\n"
        "regular grid only the steps (reading a cell's days), climatology, trend,\n"
        "region-stats, region-daily, grid-stats, compare and to-netcdf (a copy on that\n"
        "grid and in its calendar) run, on that grid, the subcommands reading a month\n"
        "of days at a time: --lat and --lon (degrees, decimals allowed) name the cell\n"
        "whose centre is nearest, which the steps' texts name by its centre, --region\n"
        "the cells whose centres lie in the box; both must lie within the edges of its\n"
        "cells.\n"
        "\n"
        "Every output is named by one rule: a name ending in .csv (any case) is a\n"
        "CSV file, one ending in .nc (any case) a NetCDF file, - and show write CSV\n"
        "to standard output; a command refuses any other name and any format it\n"
        "does not write. The steps write CSV.\n";
    text += "\nSubcommands (see cie help NAME):\n";
    // Usage is indented by 2 and its description by 6, so each subcommand's name stands out at the
    // left.
    for (const Subcommand& subcommand : Subcommands())
        text += Wrapped(SubcommandUsage(subcommand), 2) + Wrapped(subcommand.Help, 6);
    text +=
        "Without --years they cover the first to the last year file in the data\n"
        "folder; a span of --years runs forwards. A year without a file is noted\n"
        "on standard error; no year file at all is an error (status 1).\n"
        "\n"
        "Only `show`, - and a subcommand's show write to standard output. Messages\n"
        "start with \"cie: \" and go to standard error, and so does a progress line\n"
        "when standard error is a terminal.\n"
        "\n"
        "Exit status: 0 when every step ran; 1 when a step failed (its error is\n"
        "printed, the steps before it stay done); 2 when the command line is wrong\n"
        "(nothing is run).\n"
        "\n"
        "Examples:\n"
        "The 1960s at 48 N 16 E, shown, then saved with ',' separators:\n"
        "  cie --from 1960-1-1 --to 1969-12-31 --lat 48 --lon 16 --sep , read-years\n"
        "      show monthly-stat=stat.csv monthly-sums=months.csv\n"
        "The trends of a region over 1961-1990, printed:\n"
        "  cie trend show --region 45..55,5..15 --years 1961-1990\n";
    return text;
}

}  // namespace cie::cli
