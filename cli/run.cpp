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

constexpr int kDone = 0;
constexpr int kStepFailed = 1;
constexpr int kUsage = 2;

bool ReadsYears(const Options& options) {
    for (const Step& step : options.Steps)
        if (step.Kind->ReadsYears) return true;
    return false;
}

// The source --data names, or empty after saying why it cannot be read.
std::optional<DoseSource> OpenData(const Options& options, std::ostream& err) {
    try {
        return OpenDoseSource(options.DataDir, options.Variable);
    } catch (const OtherGridError& e) {
        err << "cie: " << e.what() << "; on another grid only " << kAnyGridSubcommand << " runs.\n";
        return std::nullopt;
    } catch (const CfSourceError& e) {
        err << "cie: " << e.what() << ".\n";
        return std::nullopt;
    }
}

// A data set on a grid of its own, for the subcommand that runs on any grid;
// null when --data names the year files or a data set on their grid.
struct SubcommandData {
    DoseSource Data;
    std::shared_ptr<const CfGridSource> OtherGrid;
};
std::optional<SubcommandData> OpenAnyGrid(const Options& options, std::ostream& err) {
    try {
        return SubcommandData{OpenDoseSource(options.DataDir, options.Variable), nullptr};
    } catch (const OtherGridError&) {
        try {
            return SubcommandData{DoseSource(options.DataDir), std::make_shared<const CfGridSource>(
                                                                   OpenGridSource(options.DataDir, options.Variable))};
        } catch (const CfSourceError& e) {
            err << "cie: " << e.what() << ".\n";
            return std::nullopt;
        }
    } catch (const CfSourceError& e) {
        err << "cie: " << e.what() << ".\n";
        return std::nullopt;
    }
}

int RunSteps(const Options& options, std::ostream& out, std::ostream& err, std::ostream* progress) {
    std::error_code gone, ignored;
    static_cast<void>(std::filesystem::current_path(gone));
    const std::optional<DoseSource> data = OpenData(options, err);
    if (!data) return kStepFailed;
    ViewerState state;
    state.Reader.DataDir = data->DataDir;
    state.Reader.Netcdf = data->Netcdf;
    if (ReadsYears(options) && !data->Netcdf && !std::filesystem::is_directory(options.DataDir, ignored)) {
        // A relative data folder is in a start folder that was removed.
        if (gone && std::filesystem::path(options.DataDir).is_relative())
            err << "cie: warning: The start folder no longer exists; every year reads as empty (see --data)\n";
        else
            err << "cie: warning: no data folder " << options.DataDir << "; every year reads as empty (see --data)\n";
    }

    HeadlessView view(options.Spins, options.Semicolon, progress);
    PrepareShownWindow(state, view);
    for (const Step& step : options.Steps) {
        if (step.Kind->TakesFile) view.AnswerSaveDialogWith(step.File);
        view.SetActivity(std::string(step.Kind->Name));
        try {
            step.Kind->Run(state, view, out);
        } catch (const std::exception& e) {
            view.EndProgressLine();
            // As the window's error box shows it: the text and a final period.
            err << "cie: " << e.what() << ".\n";
            return kStepFailed;
        }
        view.EndProgressLine();
        if (!out) {
            err << "cie: Unable to write to standard output.\n";
            return kStepFailed;
        }
    }
    return kDone;
}

int RunSubcommand(const Options& options, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  std::ostream* progress) {
    const Subcommand& subcommand = *options.Subcommand;
    if (options.Help) {
        out << SubcommandHelpText(subcommand) << std::flush;
        return out ? kDone : kStepFailed;
    }
    std::optional<SubcommandData> data;
    if (subcommand.Name == kAnyGridSubcommand) {
        data = OpenAnyGrid(options, err);
    } else if (std::optional<DoseSource> years = OpenData(options, err)) {
        data = SubcommandData{std::move(*years), nullptr};
    }
    if (!data) return kStepFailed;
    const SubcommandContext context{&subcommand,    data->Data,   options.Semicolon ? ";" : ",",
                                    options.Rules,  options.Grid, CommandLineText(args),
                                    data->OtherGrid};
    return subcommand.Run(context, out, err, progress);
}

}  // namespace

int RunCie(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::ostream* progress) {
    const ParsedCommandLine parsed = ParseCommandLine(args);
    if (parsed.Error) {
        err << "cie: " << *parsed.Error << "\nTry 'cie --help' for more information.\n";
        return kUsage;
    }
    // The dispatch point: a subcommand runs instead of the steps.
    if (parsed.Options.Subcommand) return RunSubcommand(parsed.Options, args, out, err, progress);
    if (parsed.Options.Help) {
        out << HelpText() << std::flush;
        return out ? kDone : kStepFailed;
    }
    if (parsed.Options.Version) {
        out << "cie " << CieVersion() << "\n" << std::flush;
        return out ? kDone : kStepFailed;
    }
    return RunSteps(parsed.Options, out, err, progress);
}

}  // namespace cie::cli
