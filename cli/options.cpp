// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <map>
#include <string_view>
#include <tuple>
#include <utility>

#include "cli/grid_cell_option.h"
#include "cli/option_table.h"
#include "cli/region_option.h"
#include "cli/rule_options.h"
#include "text/number_format.h"
#include "text/platform_error.h"
#include "viewer/location.h"
#include "viewer/spin_controls.h"
#include "viewer/typed_input.h"

namespace cie::cli {

namespace {

std::string RangeText(Spin spin) {
    return std::to_string(RangeOf(spin).Minimum) + ".." + std::to_string(RangeOf(spin).Maximum);
}

// A value of a spin control's range; `shown` names the argument, e.g. "--from 1958-13-1".
int InSpinRange(const std::string& shown, int value, Spin spin, const std::string& what) {
    if (!InRange(spin, value))
        throw InputError{shown + ": " + what + " " + std::to_string(value) + " is outside " + RangeText(spin)};
    return value;
}

// --lat or --lon: whole degrees within the grid.
int Degrees(const std::string& option, const std::string& text, Spin spin) {
    const bool latitude = spin == Spin::Latitude;
    const std::optional<int> value = ParseWholeNumber(text);
    if (!value)
        throw InputError{option + " wants whole degrees" +
                         (latitude ? " north, such as 48" : " east, west negative, such as -5") + ", got '" + text +
                         "'"};
    return InSpinRange(option + " " + text, *value, spin, latitude ? "latitude" : "longitude");
}

// Y-M-D into the three spin controls of one date row; returns the year.
int SetDate(Options& options, YearSpan years, const std::string& option, const std::string& text, Spin day, Spin month,
            Spin year) {
    const std::size_t first = text.find('-', 1);
    const std::size_t second = first == std::string::npos ? first : text.find('-', first + 2);
    if (second == std::string::npos) throw InputError{option + " wants Y-M-D, got '" + text + "'"};
    const std::string_view all(text);
    const std::optional<int> monthValue = ParseWholeNumber(all.substr(first + 1, second - first - 1));
    const std::optional<int> dayValue = ParseWholeNumber(all.substr(second + 1));
    if (!ParseWholeNumber(all.substr(0, first)) || !monthValue || !dayValue)
        throw InputError{option + " wants Y-M-D, got '" + text + "'"};
    const std::string shown = option + " " + text;
    const int y = ParseTypedYear(option, shown, all.substr(0, first), years);
    options.Spins[static_cast<std::size_t>(year)] = y;
    options.Spins[static_cast<std::size_t>(month)] = InSpinRange(shown, *monthValue, month, "month");
    options.Spins[static_cast<std::size_t>(day)] = InSpinRange(shown, *dayValue, day, "day");
    return y;
}

// An output name by the one rule of io/output_target.h; "show" prints.
std::pair<std::string, OutputFormat> OutputNamed(const std::string& name, OutputForms forms, std::string_view command) {
    try {
        const OutputFormat format = OutputFormatOf(name, forms, command);
        return {name == kShowName ? std::string(kStandardOutputName) : name, format};
    } catch (const PlatformError& e) {
        throw InputError{e.what()};
    }
}

Step ParseStep(const std::string& arg) {
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const StepKind* kind = FindStepKind(name);
    if (kind == nullptr) throw InputError{"unknown step '" + arg + "'"};
    if (!kind->TakesFile) {
        if (equals != std::string::npos) throw InputError{"step " + name + " takes no FILE"};
        return {kind, {}};
    }
    if (equals == std::string::npos || equals + 1 == arg.size())
        throw InputError{"step " + name + " wants " + name + "=FILE"};
    // Like the window's exports, whose save dialog takes any name, a step's
    // file may be named as a script likes; only "show" and "-" print.
    const std::string file = arg.substr(equals + 1);
    return {kind, file == "show" ? std::string("-") : file};
}

// An argument the parser had no place for: the first one, not counting "--".
void RefuseLeftOver(const std::vector<std::string>& leftOver) {
    for (const std::string& arg : leftOver) {
        if (arg == "--") continue;
        if (arg.size() > 1 && arg[0] == '-') throw InputError{"unknown option '" + arg.substr(0, arg.find('=')) + "'"};
        throw InputError{"unexpected argument '" + arg + "'"};
    }
}

// The command line as CLI11 took it apart: every option once, wherever it
// stands, the last of a repeated one kept, as getopt tools do; the words
// that are no option (steps, or a subcommand and its arguments) in order.
struct DeclaredOptions {
    CLI::App App{"cie"};
    std::map<std::string, std::string, std::less<>> Texts;  // by name, "--lat"
    std::map<std::string, CLI::Option*, std::less<>> Given;
    bool Help = false, Version = false;
    std::vector<std::string> Words;
    YearSpan Years = kDataYears;        // those of the data set: a year typed must be one of them
    const CfGrid* OtherGrid = nullptr;  // the data set's, when not the year files'
    CLI::Option* WordsOption = nullptr;

    bool Has(std::string_view name) const { return Given.find(name)->second->count() > 0; }
    const std::string& Text(std::string_view name) const { return Texts.find(name)->second; }
};

void DeclareOptions(DeclaredOptions& d) {
    CLI::App& app = d.App;
    // Our own help text and messages: the parser only takes the line apart.
    app.set_help_flag();
    app.allow_extras();
    app.add_flag("-h,--help", d.Help)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_flag("-V,--version", d.Version)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    for (const OptionInfo& option : ValueOptions()) {
        const std::string name(option.Name);
        d.Given[name] = app.add_option(name, d.Texts[name])->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    }
    d.WordsOption = app.add_option("words", d.Words);
}

// Runs the parser; its complaints come out in our words.
void TakeApart(DeclaredOptions& d, const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--") break;
        // The parser reads "--lat=" as "--lat" and takes the next argument as
        // its value; an empty value is a missing one.
        if (arg.starts_with("--") && arg.ends_with("="))
            throw InputError{arg.substr(0, arg.size() - 1) + " wants a value"};
        // ... and "--help=0" as no --help at all.
        for (const std::string_view flag : {"--help=", "--version="})
            if (arg.starts_with(flag))
                throw InputError{std::string(flag.substr(0, flag.size() - 1)) + " takes no value"};
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        d.App.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // "--data: 1 required TEXT missing": said as the other messages are.
        const std::string text = e.what();
        throw InputError{text.substr(0, text.find(':')) + " wants a value"};
    } catch (const CLI::ParseError& e) {
        throw InputError{"the command line cannot be taken apart: " + std::string(e.what())};
    }
}

// The options given, in the order given; a repeated one once per time.
std::vector<std::string> OptionsGiven(const DeclaredOptions& d) {
    std::vector<std::string> names;
    for (const CLI::Option* option : d.App.parse_order())
        if (option != d.WordsOption && d.Given.contains(option->get_name())) names.push_back(option->get_name());
    return names;
}

// Refuses the first option given that has no effect on `command` writing
// `format`; `shown` names what runs in the message, `otherFormat` the one
// format the command also writes, if any.
void RefuseOptionsWithoutEffect(const DeclaredOptions& d, std::string_view command, OutputFormat format,
                                const std::string& shown, std::optional<OutputFormat> otherFormat = std::nullopt) {
    for (const std::string& option : OptionsGiven(d)) {
        if (TakesEffect(option, command, format)) continue;
        std::string takes;
        for (const std::string_view name : OptionsTakingEffect(command, format))
            takes += (takes.empty() ? "" : ", ") + std::string(name);
        // Named with its format when the option would act on the other one.
        const bool byFormat = otherFormat && TakesEffect(option, command, *otherFormat);
        throw InputError{option + " has no effect on " + shown +
                         (byFormat ? (format == OutputFormat::Csv ? " writing CSV" : " writing NetCDF") : "") +
                         (command == kSteps ? ", which take " : ", which takes ") + takes};
    }
}

// --data, --var and --sep, whoever runs.
void CheckDataAndSeparator(const DeclaredOptions& d, Options& options) {
    if (d.Has("--data")) {
        if (d.Text("--data").empty()) throw InputError{"--data wants a folder"};
        options.DataDir = d.Text("--data");
    }
    if (d.Has("--var")) {
        if (d.Text("--var").empty()) throw InputError{"--var wants a variable's name"};
        options.Variable = d.Text("--var");
    }
    if (d.Has("--sep")) {
        const std::string& sep = d.Text("--sep");
        if (sep != ";" && sep != ",") throw InputError{"--sep wants ';' or ',', got '" + sep + "'"};
        options.Semicolon = sep == ";";
    }
}

// On a grid of its own the fields hold the row and column of the cell whose
// centre is nearest to --lat and --lon (either left out: the start cell's).
void SetOtherGridCell(const DeclaredOptions& d, const FieldRanges& ranges, Options& options) {
    const CfGrid& grid = *d.OtherGrid;
    const std::string lat =
        d.Has("--lat") ? d.Text("--lat") : DegreesText(grid.Latitudes[static_cast<std::size_t>(ranges.Cells.StartRow)]);
    const std::string lon = d.Has("--lon")
                                ? d.Text("--lon")
                                : DegreesText(grid.Longitudes[static_cast<std::size_t>(ranges.Cells.StartColumn)]);
    const GridIndex cell = ParseGridCellOption(lat, lon, grid);
    options.Spins[static_cast<std::size_t>(Spin::Latitude)] = static_cast<int>(cell.Lat);
    options.Spins[static_cast<std::size_t>(Spin::Longitude)] = static_cast<int>(cell.Lon);
}

// The window's fields: the dates and the cell of the steps.
void CheckSpinOptions(const DeclaredOptions& d, Options& options) {
    const FieldRanges ranges = FieldRangesOf(d.Years, d.OtherGrid);
    options.Spins = StartSpinValues(ranges);
    YearSpan span{RangeOf(Spin::StartYear, d.Years).Start, RangeOf(Spin::EndYear, d.Years).Start};
    if (d.Has("--from"))
        span.First =
            SetDate(options, d.Years, "--from", d.Text("--from"), Spin::StartDay, Spin::StartMonth, Spin::StartYear);
    if (d.Has("--to"))
        span.Last = SetDate(options, d.Years, "--to", d.Text("--to"), Spin::EndDay, Spin::EndMonth, Spin::EndYear);
    CheckSpanOrder("--from " + d.Text("--from") + " --to " + d.Text("--to"), span, SpanOrder::EitherWay);
    if (d.OtherGrid) {
        if (d.Has("--lat") || d.Has("--lon")) SetOtherGridCell(d, ranges, options);
        return;
    }
    if (d.Has("--lat"))
        options.Spins[static_cast<std::size_t>(Spin::Latitude)] = Degrees("--lat", d.Text("--lat"), Spin::Latitude);
    if (d.Has("--lon"))
        options.Spins[static_cast<std::size_t>(Spin::Longitude)] = Degrees("--lon", d.Text("--lon"), Spin::Longitude);
}

void ParseSteps(const DeclaredOptions& d, Options& options) {
    // Every option sets the window before the first step runs; one written
    // after a step would look as if it applied from there.
    bool afterStep = false;
    for (const CLI::Option* option : d.App.parse_order()) {
        if (option == d.WordsOption)
            afterStep = true;
        else if (afterStep)
            throw InputError{"option " + option->get_name() + " after a step: options come before the steps"};
    }
    for (const std::string& word : d.Words) {
        if (FindSubcommand(word)) throw InputError{word + " after a step: a subcommand comes instead of the steps"};
        options.Steps.push_back(ParseStep(word));
    }
    if (options.Steps.empty()) throw InputError{"no step given"};
    RefuseOptionsWithoutEffect(d, kSteps, OutputFormat::Csv, "the steps");
    CheckDataAndSeparator(d, options);
    CheckSpinOptions(d, options);
}

// The words after a subcommand's name: its periods and its output.
void ParseSubcommandWords(const DeclaredOptions& d, const Subcommand& subcommand, GridArguments& into) {
    const std::string name(subcommand.Name);
    const std::vector<std::string> words(d.Words.begin() + 1, d.Words.end());
    const std::size_t wanted = subcommand.TakesPeriods ? 3 : 1;
    if (words.size() < wanted)
        throw InputError{subcommand.TakesPeriods ? name + ": give the periods A1-A2 B1-B2, then the output file"
                                                 : name + ": name the output file"};
    if (words.size() > wanted) throw InputError{name + ": unexpected argument '" + words[wanted] + "'"};
    if (subcommand.TakesPeriods)
        into.Periods = {ParseTypedYearSpan(name, words[0], SpanOrder::FirstToLast, d.Years),
                        ParseTypedYearSpan(name, words[1], SpanOrder::FirstToLast, d.Years)};
    std::tie(into.Out, into.Format) = OutputNamed(words.back(), subcommand.Writes, name);
}

// The place of an analysis: a region, a cell, or neither.
void CheckPlace(const DeclaredOptions& d, const Subcommand& subcommand, GridArguments& into) {
    const std::string name(subcommand.Name);
    const bool hasRegion = d.Has("--region"), hasLat = d.Has("--lat"), hasLon = d.Has("--lon");
    if (hasLat != hasLon) throw InputError{name + ": give both --lat and --lon for a cell"};
    if (hasLat && hasRegion) throw InputError{name + ": give a cell (--lat, --lon) or a region (--region), not both"};
    if (hasRegion)
        into.Area =
            d.OtherGrid ? ParseRegionOption(d.Text("--region"), *d.OtherGrid) : ParseRegionOption(d.Text("--region"));
    if (hasLat && d.OtherGrid)
        into.OtherCell = ParseGridCellOption(d.Text("--lat"), d.Text("--lon"), *d.OtherGrid);
    else if (hasLat)
        into.Cell = GridCell{Degrees("--lat", d.Text("--lat"), Spin::Latitude),
                             Degrees("--lon", d.Text("--lon"), Spin::Longitude)};
}

void ParseSubcommand(const DeclaredOptions& d, const Subcommand& subcommand, Options& options) {
    options.Subcommand = &subcommand;
    GridArguments& grid = options.Grid;
    ParseSubcommandWords(d, subcommand, grid);
    const bool twoFormats = subcommand.Writes.Csv && subcommand.Writes.Netcdf;
    const OutputFormat other = grid.Format == OutputFormat::Csv ? OutputFormat::Netcdf : OutputFormat::Csv;
    RefuseOptionsWithoutEffect(d, subcommand.Name, grid.Format, std::string(subcommand.Name),
                               twoFormats ? std::optional(other) : std::nullopt);
    for (const OptionInfo& option : ValueOptions())
        if (Needs(subcommand.Name, option.Name) && !d.Has(option.Name))
            throw InputError{std::string(subcommand.Name) + " needs " + std::string(option.Name) + " " +
                             std::string(option.Value)};
    CheckPlace(d, subcommand, grid);
    if (d.Has("--years"))
        grid.Years = ParseTypedYearSpan("--years", d.Text("--years"), SpanOrder::FirstToLast, d.Years);
    grid.Title = d.Text("--title");
    grid.Institution = d.Text("--institution");
    options.Rules = ParseRuleOptions([&d](std::string_view name) -> std::optional<std::string> {
        if (!d.Has(name)) return std::nullopt;
        return d.Text(name);
    });
    CheckDataAndSeparator(d, options);
}

// `cie help [NAME]`: the help asked for, as --help gives it.
void ParseHelpWord(const DeclaredOptions& d, Options& options) {
    options.Help = true;
    if (d.Words.size() > 2) throw InputError{"help: unexpected argument '" + d.Words[2] + "'"};
    if (d.Words.size() < 2) return;
    options.Subcommand = FindSubcommand(d.Words[1]);
    if (!options.Subcommand) {
        std::string names;
        for (const Subcommand& subcommand : Subcommands())
            names += (names.empty() ? "" : ", ") + std::string(subcommand.Name);
        throw InputError{"help: no subcommand '" + d.Words[1] + "'; the subcommands are " + names};
    }
}

// The years of the data set --data names, and its grid when it is not the
// year files', from `open` (nothing to open: the year files' years).
OpenedDataSet OpenedData(const DeclaredOptions& d, const OpenDataSet& open) {
    if (!open) return {kDataYears};
    Options named;
    CheckDataAndSeparator(d, named);
    return open(named.DataDir, named.Variable);
}

Options Parse(const std::vector<std::string>& args, const OpenDataSet& open) {
    DeclaredOptions d;
    DeclareOptions(d);
    TakeApart(d, args);
    Options options;
    if (d.Help) {
        options.Help = true;
        options.Subcommand = d.Words.empty() ? nullptr : FindSubcommand(d.Words.front());
        return options;
    }
    if (!d.Words.empty() && d.Words.front() == "help") {
        ParseHelpWord(d, options);
        return options;
    }
    if (d.Version) {
        options.Version = true;
        return options;
    }
    RefuseLeftOver(d.App.remaining());
    const OpenedDataSet opened = OpenedData(d, open);
    d.Years = opened.Years;
    d.OtherGrid = opened.OtherGrid;
    if (const Subcommand* named = d.Words.empty() ? nullptr : FindSubcommand(d.Words.front()))
        ParseSubcommand(d, *named, options);
    else
        ParseSteps(d, options);
    return options;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, const OpenDataSet& open) {
    try {
        return {Parse(args, open), std::nullopt};
    } catch (const InputError& e) {
        return {Options{}, e.what()};
    }
}

}  // namespace cie::cli
