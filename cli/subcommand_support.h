// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the subcommands share: the span they cover, what their NetCDF files
// say of themselves, and the one way a subcommand writes its output.
#include <functional>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/subcommands.h"
#include "export/netcdf/file_description.h"
#include "io/output_target.h"
#include "viewer/analysis_commands.h"

namespace cie::cli {

inline constexpr int kSubcommandDone = 0, kSubcommandFailed = 1;

// The first to the last year file of `span`. Empty, with "cie: no year file
// in DIR for SPAN." said on `err`, when no year of the span has a file.
std::optional<YearSpan> YearFilesOf(const SubcommandContext& context, YearSpan span, std::ostream& err);

// The span to write: the one asked for, or without --years the first to the
// last year file present. Empty, with the error said on `err`, when no year
// of that span has a file: a batch run would otherwise write nothing but fill.
std::optional<YearSpan> SpanToWrite(const SubcommandContext& context, std::ostream& err);

// The history, title and institution of a NetCDF file the command writes.
FileDescription Describe(const SubcommandContext& context);

// What `body` reads from and writes to.
struct SubcommandOutput {
    OutputTarget& Target;
    const AnalysisSource& Source;
};

// Runs a subcommand that writes one output, context.Grid.Out: the target
// opened (and so checked) in the format its name gives, before any year is
// read; a progress line over `span` and notices kept off it (a missing year
// file is noted with `missingYearEffect`, e.g. "the year adds no dose");
// `body`; then the commit. An error ends the command with status 1 and
// leaves an older file as it was.
int RunWritingSubcommand(const SubcommandContext& context, YearSpan span, std::string_view missingYearEffect,
                         std::ostream& out, std::ostream& err, std::ostream* progress,
                         const std::function<void(const SubcommandOutput&)>& body);

// On a data set of its own grid: true when it holds a day of `span`, else
// false with "cie: no day of SPAN in NAME." said on `err`.
bool DaysOf(const SubcommandContext& context, YearSpan span, std::ostream& err);

// A subcommand on a data set of its own grid: `body` run on the span asked
// for, or without --years the data set's years, as a writing subcommand;
// refused (DaysOf) when the data set holds no day of the span.
int RunOnOtherGrid(const SubcommandContext& context, std::ostream& out, std::ostream& err, std::ostream* progress,
                   const std::function<void(const SubcommandOutput&, YearSpan)>& body);

}  // namespace cie::cli
