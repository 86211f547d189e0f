// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "cli/help.h"
#include "cli/options.h"
#include "cli/provenance.h"
#include "cli/subcommands.h"
#include "viewer/commands.h"
#include "viewer/open_source.h"
#include "viewer/viewer_state.h"

namespace cie::cli {

namespace {

// Takes one command line from its arguments to an exit status. The parser opens the data set
// through a callback while it reads the line, and the same OpenedData then serves whichever path
// follows: a subcommand, the help, the version or the steps, tried in that order. Steps run one
// after another on a shared ViewerState and HeadlessView, so a later step sees what an earlier one
// left, and the first failure ends the run. A data set that cannot be opened gives status 1, while
// a badly written line gives 2.
constexpr int kDone = 0;
constexpr int kStepFailed = 1;
constexpr int kUsage = 2;

bool ReadsYears(const Options& options) {
    for (const Step& step : options.Steps)
        if (step.Kind->ReadsYears) return true;
    return false;
}

// The data set --data names, opened as the line is read: its years are
// those the line may name, and on a grid of its own its cells the places.
OpenedDataSet OpenData(OpenedData& opened, const std::string& path, const std::string& variable) {
    // The source is kept in the caller's object because the grid pointer returned below points
    // into its description. That object must outlive the use of the pointer.
    opened = OpenAnyData(path, variable);
    if (!opened.Data.OtherGrid) return {SourceYears(opened.Data)};
    const CfSourceDescription& d = opened.Data.OtherGrid->Description();
    // A data set without days yields no years of its own, so kDataYears stands in as the years the
    // line may name.
    return {YearsOfDays(d.Days).value_or(kDataYears), &d.Grid};
}

int RunSteps(const Options& options, const OpenedData& opened, std::ostream& out, std::ostream& err,
             std::ostream* progress) {
    const DoseSource& data = opened.Data;
    std::error_code gone, ignored;
    // Only the error code matters here: it tells whether the start folder still exists. This
    // overload reports through `gone` instead of throwing.
    static_cast<void>(std::filesystem::current_path(gone));
    ViewerState state;
    state.Reader.DataDir = data.DataDir;
    state.Reader.Netcdf = data.Netcdf;
    state.Reader.OtherGrid = data.OtherGrid;
    // The folder check applies to year files alone, as the other two kinds of source do not read
    // them. A missing folder is a warning and the steps still run.
    const bool yearFiles = !data.Netcdf && !data.OtherGrid;
    if (ReadsYears(options) && yearFiles && !std::filesystem::is_directory(options.DataDir, ignored)) {
        // A relative data folder is in a start folder that was removed.
        if (gone && std::filesystem::path(options.DataDir).is_relative())
            err << "cie: warning: The start folder no longer exists; every year reads as empty (see --data)\n";
        else
            err << "cie: warning: no data folder " << options.DataDir << "; every year reads as empty (see --data)\n";
    }

    HeadlessView view(options.Spins, options.Semicolon, progress, SourceYears(data));
    PrepareShownWindow(state, view);
    for (const Step& step : options.Steps) {
        // The answer has to be in place before Run, because the export command asks for its file
        // name while it runs.
        if (step.Kind->TakesFile) view.AnswerSaveDialogWith(step.File);
        view.SetActivity(std::string(step.Kind->Name));
        try {
            step.Kind->Run(state, view, out);
        } catch (const std::exception& e) {
            // The progress line is closed first so that the error starts on a line of its own.
            view.EndProgressLine();
            // As the window's error box shows it: the text and a final period.
            err << "cie: " << e.what() << ".\n";
            return kStepFailed;
        }
        view.EndProgressLine();
        // A stream stays in its failed state, so one test after each step catches a write that
        // failed anywhere in it, such as on a full disk, and stops before the next step.
        if (!out) {
            err << "cie: Unable to write to standard output.\n";
            return kStepFailed;
        }
    }
    return kDone;
}

int RunSubcommand(const Options& options, const OpenedData& opened, const std::vector<std::string>& args,
                  std::ostream& out, std::ostream& err, std::ostream* progress) {
    const Subcommand& subcommand = *options.Subcommand;
    // Help is answered before the context is built, so nothing of the subcommand itself runs.
    if (options.Help) {
        out << SubcommandHelpText(subcommand) << std::flush;
        return out ? kDone : kStepFailed;
    }
    // The fields are filled by position and must keep the order of SubcommandContext. OtherGrid is
    // null unless the data set has its own grid, and it shares ownership of the source.
    const SubcommandContext context{&subcommand,
                                    opened.Data,
                                    options.Semicolon ? ";" : ",",
                                    options.Rules,
                                    options.Grid,
                                    CommandLineText(args),
                                    opened.Data.OtherGrid ? opened.Data.OtherGrid->SharedSource() : nullptr};
    return subcommand.Run(context, out, err, progress);
}

}  // namespace

int RunCie(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::ostream* progress) {
    // The data set is opened as the line is read: its years are those the
    // line may name.
    OpenedData data;
    // An optional lets the result be assigned inside the try block and used after it.
    std::optional<ParsedCommandLine> read;
    try {
        read = ParseCommandLine(args, [&data](const std::string& path, const std::string& variable) {
            return OpenData(data, path, variable);
        });
    } catch (const CfSourceError& e) {
        err << "cie: " << e.what() << ".\n";
        return kStepFailed;
    }
    const ParsedCommandLine& parsed = *read;
    // Tested before help and version, so a line with an error gets status 2 even if it also asks
    // for one of those.
    if (parsed.Error) {
        err << "cie: " << *parsed.Error << "\nTry 'cie --help' for more information.\n";
        return kUsage;
    }
    // The dispatch point: a subcommand runs instead of the steps.
    if (parsed.Options.Subcommand) return RunSubcommand(parsed.Options, data, args, out, err, progress);
    if (parsed.Options.Help) {
        // Without the flush, text could still sit in the buffer and the test below would miss a
        // failed write.
        out << HelpText() << std::flush;
        return out ? kDone : kStepFailed;
    }
    if (parsed.Options.Version) {
        out << "cie " << CieVersion() << "\n" << std::flush;
        return out ? kDone : kStepFailed;
    }
    return RunSteps(parsed.Options, data, out, err, progress);
}

}  // namespace cie::cli
