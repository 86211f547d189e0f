#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <string_view>

#include "viewer/spin_controls.h"

namespace cie::cli {

namespace {

std::string RangeText(Spin spin) {
    return std::to_string(RangeOf(spin).Minimum) + ".." + std::to_string(RangeOf(spin).Maximum);
}

// An optional "-" and decimal digits, nothing else.
std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// `shown` names the argument in messages, e.g. "--lat 99".
int SpinNumber(const std::string& option, const std::string& shown, std::string_view text, Spin spin, const std::string& what) {
    const std::optional<int> value = WholeNumber(text);
    if (!value) throw UsageError{option + " wants a whole number, got '" + std::string(text) + "'"};
    if (!InRange(spin, *value))
        throw UsageError{shown + ": " + what + " " + std::to_string(*value) + " is outside " + RangeText(spin)};
    return *value;
}

// Y-M-D into the three spin controls of one date row; returns the year.
int SetDate(Options& options, const std::string& option, const std::string& text, Spin day, Spin month, Spin year) {
    const std::size_t first = text.find('-', 1);
    const std::size_t second = first == std::string::npos ? first : text.find('-', first + 2);
    if (second == std::string::npos) throw UsageError{option + " wants Y-M-D, got '" + text + "'"};
    const std::string_view all(text);
    const std::string_view yearText = all.substr(0, first);
    const std::string_view monthText = all.substr(first + 1, second - first - 1);
    const std::string_view dayText = all.substr(second + 1);
    if (!WholeNumber(yearText) || !WholeNumber(monthText) || !WholeNumber(dayText))
        throw UsageError{option + " wants Y-M-D, got '" + text + "'"};
    const std::string shown = option + " " + text;
    const int y = CheckedYear(option, shown, yearText);
    options.spins[static_cast<std::size_t>(year)] = y;
    options.spins[static_cast<std::size_t>(month)] = SpinNumber(option, shown, monthText, month, "month");
    options.spins[static_cast<std::size_t>(day)] = SpinNumber(option, shown, dayText, day, "day");
    return y;
}

Step ParseStep(const std::string& arg) {
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const StepKind* kind = FindStepKind(name);
    if (kind == nullptr) throw UsageError{"unknown step '" + arg + "'"};
    if (!kind->TakesFile) {
        if (equals != std::string::npos) throw UsageError{"step " + name + " takes no FILE"};
        return {kind, {}};
    }
    if (equals == std::string::npos || equals + 1 == arg.size()) throw UsageError{"step " + name + " wants " + name + "=FILE"};
    return {kind, arg.substr(equals + 1)};
}

// An argument the parser had no place for: the first one, not counting "--".
void RefuseLeftOver(const std::vector<std::string>& leftOver, const std::string& where) {
    for (const std::string& arg : leftOver) {
        if (arg == "--") continue;
        if (arg.size() > 1 && arg[0] == '-') throw UsageError{where + "unknown option '" + arg.substr(0, arg.find('=')) + "'"};
        throw UsageError{where + "unexpected argument '" + arg + "'"};
    }
}

// The option texts as typed; checked once parsing is done.
struct OptionTexts {
    std::string data, from, to, lat, lon, sep;
    std::vector<std::string> steps;
    bool help = false;
    struct Grid {
        std::string out, years, title, institution;
        bool help = false;
    } grid;
};

void CheckGridArguments(const Subcommand& subcommand, const OptionTexts::Grid& texts, GridArguments& into) {
    const std::string name(subcommand.name);
    if (texts.out.empty()) throw UsageError{name + ": name the output file"};
    if (texts.out == "-" && !subcommand.writesStandardOutput)
        throw UsageError{name + ": a NetCDF file cannot go to standard output ('-'): name a file"};
    into.Out = texts.out;
    if (!texts.years.empty()) into.Years = ParseYearSpan("--years", texts.years, SpanOrder::FirstToLast);
    into.Title = texts.title;
    into.Institution = texts.institution;
}

Options Parse(const std::vector<std::string>& args) {
    OptionTexts t;
    CLI::App app("cie");
    // Our own help text and messages: the parser only takes the line apart.
    app.set_help_flag();
    app.allow_extras();
    app.add_flag("-h,--help", t.help);
    CLI::Option* data = app.add_option("--data", t.data);
    CLI::Option* from = app.add_option("--from", t.from);
    CLI::Option* to = app.add_option("--to", t.to);
    CLI::Option* lat = app.add_option("--lat", t.lat);
    CLI::Option* lon = app.add_option("--lon", t.lon);
    CLI::Option* sep = app.add_option("--sep", t.sep);
    CLI::Option* steps = app.add_option("steps", t.steps);
    std::vector<std::pair<CLI::App*, const Subcommand*>> subcommands;
    for (const Subcommand& subcommand : Subcommands()) {
        CLI::App* sub = app.add_subcommand(std::string(subcommand.name));
        sub->set_help_flag();
        sub->allow_extras();
        sub->add_flag("-h,--help", t.grid.help);
        sub->add_option("out", t.grid.out);
        sub->add_option("--years", t.grid.years);
        sub->add_option("--title", t.grid.title);
        sub->add_option("--institution", t.grid.institution);
        subcommands.emplace_back(sub, &subcommand);
    }

    // The parser reads "--lat=" as "--lat" and takes the next argument as
    // its value; an empty value is a missing one.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg.starts_with("--") && arg.ends_with("=")) throw UsageError{arg.substr(0, arg.size() - 1) + " wants a value"};
    }
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ArgumentMismatch& e) {
        // "--data: 1 required TEXT missing": said as the other messages are.
        const std::string text = e.what();
        if (text.ends_with("missing")) throw UsageError{text.substr(0, text.find(':')) + " wants a value"};
        throw UsageError{text};
    } catch (const CLI::ParseError& e) {
        throw UsageError{e.what()};
    }

    Options options;
    if (t.help) {
        options.help = true;
        return options;
    }
    RefuseLeftOver(app.remaining(), "");
    // Every option sets the window before the first step runs; one written
    // after a step would look as if it applied from there.
    bool afterStep = false;
    for (const CLI::Option* option : app.parse_order()) {
        if (option == steps) afterStep = true;
        else if (afterStep) throw UsageError{"option " + option->get_name() + " after a step: options come before the steps"};
    }
    for (const auto& [sub, subcommand] : subcommands) {
        if (!sub->parsed()) continue;
        const std::string name(subcommand->name);
        if (!t.steps.empty()) throw UsageError{name + " after a step: a subcommand comes instead of the steps"};
        options.subcommand = subcommand;
        if (t.grid.help) {
            options.help = true;
            return options;
        }
        for (const CLI::Option* option : app.parse_order())
            if (option == from || option == to || option == lat || option == lon)
                throw UsageError{name + " takes no " + option->get_name() + ": it covers the whole grid"};
        RefuseLeftOver(sub->remaining(), name + ": ");
        CheckGridArguments(*subcommand, t.grid, options.grid);
    }

    if (data->count() > 0) {
        if (t.data.empty()) throw UsageError{"--data wants a folder"};
        options.dataDir = t.data;
    }
    YearSpan span{RangeOf(Spin::StartYear).Start, RangeOf(Spin::EndYear).Start};
    if (from->count() > 0) span.First = SetDate(options, "--from", t.from, Spin::StartDay, Spin::StartMonth, Spin::StartYear);
    if (to->count() > 0) span.Last = SetDate(options, "--to", t.to, Spin::EndDay, Spin::EndMonth, Spin::EndYear);
    CheckSpanOrder("--from " + t.from + " --to " + t.to, span, SpanOrder::EitherWay);
    if (lat->count() > 0)
        options.spins[static_cast<std::size_t>(Spin::Latitude)] = SpinNumber("--lat", "--lat " + t.lat, t.lat, Spin::Latitude, "latitude");
    if (lon->count() > 0)
        options.spins[static_cast<std::size_t>(Spin::Longitude)] = SpinNumber("--lon", "--lon " + t.lon, t.lon, Spin::Longitude, "longitude");
    if (sep->count() > 0) {
        if (t.sep != ";" && t.sep != ",") throw UsageError{"--sep wants ';' or ',', got '" + t.sep + "'"};
        options.semicolon = t.sep == ";";
    }
    if (options.subcommand) return options;
    for (const std::string& arg : t.steps) options.steps.push_back(ParseStep(arg));
    if (options.steps.empty()) throw UsageError{"no step given"};
    return options;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    try {
        return {Parse(args), std::nullopt};
    } catch (const UsageError& e) {
        return {Options{}, e.message};
    }
}

}  // namespace cie::cli
