#include "cli/steps.h"

#include "export/exports.h"
#include "viewer/commands.h"

namespace cie::cli {

namespace {

const StepKind kStepKinds[] = {
    {"read-year", false, true, "statistics of the start year, and the start day's dose",
     [](HeadlessView& view, std::ostream&) { BitBtn2Click(view); }},
    {"read-years", false, true, "statistics of the start to the end year taken together",
     [](HeadlessView& view, std::ostream&) { BitBtn3Click(view); }},
    {"show", false, false, "print the caption, the table and the day value",
     [](HeadlessView& view, std::ostream& out) { out << view.ShowText() << std::flush; }},
    {"monthly-stat", true, false, "write the statistics on show to FILE",
     [](HeadlessView& view, std::ostream&) { BitBtn5Click(view); }},
    {"daily-sums", true, true, "write the dose of each day from start to end date",
     [](HeadlessView& view, std::ostream&) { BitBtn6Click(view); }},
    {"monthly-sums", true, true, "write each year's monthly statistics of the span",
     [](HeadlessView& view, std::ostream&) { BitBtn7Click(view); }},
};

}  // namespace

std::span<const StepKind> StepKinds() { return kStepKinds; }

const StepKind* FindStepKind(std::string_view name) {
    for (const StepKind& kind : kStepKinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

}  // namespace cie::cli
