#include "cli/options.h"

#include <charconv>
#include <string_view>

#include "viewer/spin_controls.h"

namespace cie::cli {

namespace {

struct UsageError {
    std::string message;
};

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

// Y-M-D into the three spin controls of one date row.
void SetDate(Options& options, const std::string& option, const std::string& text, Spin day, Spin month, Spin year) {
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
    options.spins[static_cast<std::size_t>(year)] = SpinNumber(option, shown, yearText, year, "year");
    options.spins[static_cast<std::size_t>(month)] = SpinNumber(option, shown, monthText, month, "month");
    options.spins[static_cast<std::size_t>(day)] = SpinNumber(option, shown, dayText, day, "day");
}

void SetOption(Options& options, const std::string& name, const std::string& value) {
    if (name == "--data") {
        if (value.empty()) throw UsageError{"--data wants a folder"};
        options.dataDir = value;
    } else if (name == "--from") {
        SetDate(options, name, value, Spin::StartDay, Spin::StartMonth, Spin::StartYear);
    } else if (name == "--to") {
        SetDate(options, name, value, Spin::EndDay, Spin::EndMonth, Spin::EndYear);
    } else if (name == "--lat") {
        options.spins[static_cast<std::size_t>(Spin::Latitude)] = SpinNumber(name, name + " " + value, value, Spin::Latitude, "latitude");
    } else if (name == "--lon") {
        options.spins[static_cast<std::size_t>(Spin::Longitude)] = SpinNumber(name, name + " " + value, value, Spin::Longitude, "longitude");
    } else if (name == "--sep") {
        if (value != ";" && value != ",") throw UsageError{"--sep wants ';' or ',', got '" + value + "'"};
        options.semicolon = value == ";";
    }
}

bool IsValueOption(const std::string& name) {
    return name == "--data" || name == "--from" || name == "--to" || name == "--lat" || name == "--lon" || name == "--sep";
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

Options Parse(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> cellAndDates;  // options a subcommand has no use for
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            if (!IsValueOption(name)) throw UsageError{"unknown option '" + name + "'"};
            // Every option sets the window before the first step runs; one
            // written after a step would look as if it applied from there.
            if (!options.steps.empty()) throw UsageError{"option " + name + " after a step: options come before the steps"};
            if (name != "--data" && name != "--sep") cellAndDates.push_back(name);
            if (equals != std::string::npos) {
                SetOption(options, name, arg.substr(equals + 1));
            } else {
                if (i + 1 == args.size()) throw UsageError{name + " wants a value"};
                SetOption(options, name, args[++i]);
            }
            continue;
        }
        if (options.steps.empty()) {
            if (const Subcommand* subcommand = FindSubcommand(arg)) {
                if (!cellAndDates.empty())
                    throw UsageError{std::string(subcommand->name) + " takes no " + cellAndDates.front() + ": it covers the whole grid"};
                options.subcommand = subcommand;
                options.subcommandArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
                return options;
            }
        }
        options.steps.push_back(ParseStep(arg));
    }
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
