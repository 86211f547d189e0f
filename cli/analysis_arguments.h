// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arguments of the analysis subcommands: positional words and the
// options --years Y1-Y2, --region S..N,W..E, --lat N, --lon E (each also as
// --name=value), every value checked before anything is read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/region.h"
#include "engine/analysis_runs.h"

namespace cie::cli {

struct AnalysisArguments {
    std::vector<std::string> words;  // the positional arguments, in order
    YearSpan years;                  // 1958-2002 unless --years is given
    std::optional<Region> region;
    std::optional<int> lat;
    std::optional<int> lon;
};

// "Y1-Y2" or one year, each a positive whole number.
std::optional<YearSpan> ParseYearSpan(std::string_view text);

// "S..N,W..E" in whole degrees; only the form is checked here.
std::optional<Region> ParseRegionText(std::string_view text);

struct ParsedAnalysis {
    AnalysisArguments arguments;
    std::optional<std::string> error;  // the whole message, without "cie NAME: "
};

// `allowed` lists the options the subcommand takes, such as {"--years", "--region"}.
ParsedAnalysis ParseAnalysisArguments(const std::vector<std::string>& args, const std::vector<std::string_view>& allowed);

}  // namespace cie::cli
