#include "cli/run.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "cli/help.h"
#include "cli/options.h"
#include "cli/subcommands.h"
#include "viewer/commands.h"
#include "viewer/viewer_state.h"

namespace cie::cli {

namespace {

constexpr int kDone = 0;
constexpr int kStepFailed = 1;
constexpr int kUsage = 2;

bool ReadsYears(const Options& options) {
    for (const Step& step : options.steps)
        if (step.Kind->ReadsYears) return true;
    return false;
}

int RunSteps(const Options& options, std::ostream& out, std::ostream& err, std::ostream* progress) {
    std::error_code ignored;
    ViewerState state;
    state.Reader.DataDir = options.dataDir;
    if (ReadsYears(options) && !std::filesystem::is_directory(options.dataDir, ignored))
        err << "cie: warning: no data folder " << options.dataDir << "; every year reads as empty (see --data)\n";

    HeadlessView view(options.spins, options.semicolon, progress);
    PrepareShownWindow(state, view);
    for (const Step& step : options.steps) {
        if (step.Kind->TakesFile) view.AnswerSaveDialogWith(step.File);
        view.SetActivity(std::string(step.Kind->Name));
        try {
            step.Kind->Run(state, view, out);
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

int RunSubcommand(const Options& options, std::ostream& out, std::ostream& err) {
    const Subcommand& subcommand = *options.subcommand;
    for (const std::string& a : options.subcommandArgs) {
        if (a == "--help" || a == "-h") {
            out << "usage: cie [--data DIR] [--sep S] " << subcommand.usage << "\n" << subcommand.help << "\n";
            return kDone;
        }
    }
    const SubcommandContext context{options.dataDir, options.semicolon ? ";" : ","};
    return subcommand.run(context, options.subcommandArgs, out, err);
}

}  // namespace

int RunCie(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::ostream* progress) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.error) {
        err << "cie: " << *parsed.error << "\nTry 'cie --help' for more information.\n";
        return kUsage;
    }
    if (parsed.options.help) {
        out << HelpText() << std::flush;
        return out ? kDone : kStepFailed;
    }
    // The dispatch point: a subcommand gets the rest of the line.
    if (parsed.options.subcommand) return RunSubcommand(parsed.options, out, err);
    return RunSteps(parsed.options, out, err, progress);
}

}  // namespace cie::cli
