// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the subcommands that read a span of year files share: the span they
// cover and a run with a progress line and errors said once.
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cli/progress_line.h"
#include "cli/subcommands.h"
#include "engine/grid_climatology.h"
#include "export/netcdf/file_description.h"

namespace cie::cli {

inline constexpr int kSubcommandDone = 0, kSubcommandFailed = 1;

// The span to write: the one asked for, or without --years the first to the
// last year file present. Empty, with the error said on `err`, when no year
// of that span has a file: a batch run would otherwise write nothing but fill.
std::optional<YearSpan> SpanToWrite(const SubcommandContext& context, std::ostream& err);

// The history, title and institution of a NetCDF file the command writes.
FileDescription Describe(const SubcommandContext& context);

// Runs `body` with a progress line over the span and a notice stream that
// keeps notices off that line; an error ends the command with status 1.
template <typename Body>
int WithProgress(std::string_view name, YearSpan span, std::ostream& err, std::ostream* progress, Body&& body) {
    ProgressLine line(progress);
    NoticeStream notices(err, line);
    const int years = span.Last - span.First + 1;
    const YearStarted yearStarted = [&](std::int32_t year) {
        line.Draw(std::string(name) + " " + std::to_string(year), (year - span.First) * 100 / years);
    };
    try {
        body(notices, yearStarted);
        line.End();
        return kSubcommandDone;
    } catch (const std::exception& e) {
        line.End();
        err << "cie: " << e.what() << ".\n";
        return kSubcommandFailed;
    }
}

}  // namespace cie::cli
