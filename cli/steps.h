// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The steps of a `cie` run: the window's commands, in the order given, on
// one process state.
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/headless_view.h"
#include "viewer/viewer_state.h"

namespace cie::cli {

struct StepKind {
    std::string_view Name;  // as typed: "read-year", "daily-sums", ...
    bool TakesFile;         // written NAME=FILE; FILE answers the save dialog
    bool ReadsYears;        // reads year files from the data folder
    std::string_view Help;  // one line for --help
    void (*Run)(ViewerState& state, HeadlessView& view, std::ostream& out);
};

// Every step, in the order --help lists them.
std::span<const StepKind> StepKinds();

const StepKind* FindStepKind(std::string_view name);

struct Step {
    const StepKind* Kind = nullptr;
    std::string File;  // only for a kind that takes one
};

}  // namespace cie::cli
