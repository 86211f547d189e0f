#pragma once
// The steps of a `cie` run: the window's commands, in the order given, on
// one process state.
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/headless_view.h"

namespace cie::cli {

struct StepKind {
    std::string_view name;   // as typed: "read-year", "daily-sums", ...
    bool takesFile;          // written NAME=FILE; FILE answers the save dialog
    bool readsYears;         // reads year files from the data folder
    std::string_view help;   // one line for --help
    void (*run)(HeadlessView& view, std::ostream& out);
};

// Every step, in the order --help lists them.
std::span<const StepKind> StepKinds();

const StepKind* FindStepKind(std::string_view name);

struct Step {
    const StepKind* kind = nullptr;
    std::string file;  // only for a kind that takes one
};

}  // namespace cie::cli
