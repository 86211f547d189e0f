#include "cli/run.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cli/help.h"
#include "cli/options.h"
#include "cli/subcommands.h"
#include "engine/process_state.h"
#include "viewer/commands.h"

namespace cie::cli {

namespace {

constexpr int kDone = 0;
constexpr int kStepFailed = 1;
constexpr int kUsage = 2;

bool ReadsYears(const Options& options) {
    for (const Step& step : options.steps)
        if (step.kind->readsYears) return true;
    return false;
}

int RunSteps(const Options& options, std::ostream& out, std::ostream& err, std::ostream* progress) {
    std::error_code ignored;
    State.AppDir = std::filesystem::current_path(ignored).string();
    State.DataDir = options.dataDir;
    if (ReadsYears(options) && !std::filesystem::is_directory(options.dataDir, ignored))
        err << "cie: warning: no data folder " << options.dataDir << "; every year reads as empty (see --data)\n";

    HeadlessView view(options.spins, options.semicolon, progress);
    PrepareShownWindow(view);
    for (const Step& step : options.steps) {
        if (step.kind->takesFile) view.AnswerSaveDialogWith(step.file);
        view.SetActivity(std::string(step.kind->name));
        try {
            step.kind->run(view, out);
        } catch (const std::exception& e) {
            view.EndProgressLine();
            // As the window's error box shows it: the text and a final period.
            err << e.what() << ".\n";
            return kStepFailed;
        }
        view.EndProgressLine();
        if (!out) {
            err << "Unable to write to standard output.\n";
            return kStepFailed;
        }
    }
    return kDone;
}

// A subcommand named after the leading --data and --sep options, if any.
std::optional<int> RunSubcommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    SubcommandContext context;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string* value = a == "--data" || a.starts_with("--data=") ? &context.dataDir
                             : a == "--sep" || a.starts_with("--sep=")  ? &context.separator
                                                                         : nullptr;
        if (!value) break;
        const std::size_t equals = a.find('=');
        if (equals != std::string::npos) *value = a.substr(equals + 1);
        else if (i + 1 < args.size()) *value = args[++i];
        else return std::nullopt;  // the steps' parser reports the missing value
    }
    if (i >= args.size()) return std::nullopt;
    const Subcommand* subcommand = FindSubcommand(args[i]);
    if (!subcommand) return std::nullopt;
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    for (const std::string& a : rest) {
        if (a == "--help" || a == "-h") {
            out << "usage: cie [--data DIR] [--sep S] " << subcommand->usage << "\n" << subcommand->help << "\n";
            return kDone;
        }
    }
    if (context.separator != ";" && context.separator != ",") {
        err << "cie: --sep takes ';' or ',', not '" << context.separator << "'\n";
        return kUsage;
    }
    return subcommand->run(context, rest, out, err);
}

}  // namespace

int RunCie(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::ostream* progress) {
    // The dispatch point: a subcommand gets the rest of the line.
    if (const std::optional<int> status = RunSubcommand(args, out, err)) return *status;
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.error) {
        err << "cie: " << *parsed.error << "\nTry 'cie --help' for more information.\n";
        return kUsage;
    }
    if (parsed.options.help) {
        out << HelpText() << std::flush;
        return out ? kDone : kStepFailed;
    }
    return RunSteps(parsed.options, out, err, progress);
}

}  // namespace cie::cli
