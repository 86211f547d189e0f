// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/steps.h"

#include "viewer/commands.h"
#include "viewer/export_commands.h"

namespace cie::cli {

namespace {

// Ties each step name to the window command that carries it out. The two flags tell the caller
// whether the step needs a FILE and whether it reads year files. The lambdas give commands with
// different parameters one signature, and must capture nothing to convert to the plain function
// pointer in StepKind. Only `show` writes to the output stream.
constexpr StepKind kStepKinds[] = {
    {"read-year", false, true, "statistics of the start year, and the start day's dose",
     [](ViewerState& state, HeadlessView& view, std::ostream&) { ReadYear(state, view); }},
    {"read-years", false, true, "statistics of the start to the end year taken together",
     [](ViewerState& state, HeadlessView& view, std::ostream&) { ReadYears(state, view); }},
    {"show", false, false, "print the caption, the table and the day value",
     [](ViewerState&, HeadlessView& view, std::ostream& out) { out << view.ShowText() << std::flush; }},
    {"monthly-stat", true, false, "write the statistics on show to FILE",
     [](ViewerState& state, HeadlessView& view, std::ostream&) { ExportMonthlyStatistic(state, view); }},
    {"daily-sums", true, true, "write the dose of each day from start to end date",
     [](ViewerState& state, HeadlessView& view, std::ostream&) { ExportDailySums(state, view); }},
    {"monthly-sums", true, true, "write each year's monthly statistics of the span",
     [](ViewerState& state, HeadlessView& view, std::ostream&) { ExportMonthlySums(state, view); }},
};

}  // namespace

std::span<const StepKind> StepKinds() { return kStepKinds; }

// Names must match in full, so "read-year" never finds "read-years". The pointer leads into the
// static table and stays valid for the whole run, which lets Step keep it.
const StepKind* FindStepKind(std::string_view name) {
    for (const StepKind& kind : kStepKinds)
        if (kind.Name == name) return &kind;
    return nullptr;
}

}  // namespace cie::cli
