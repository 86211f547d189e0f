// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The options of `cie` and where each takes effect. An option that would
// have no effect on what runs is refused rather than silently ignored; what
// takes effect where is one table in option_table.cpp.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/output_target.h"

namespace cie::cli {

// An option that takes a value, as --help shows it.
struct OptionInfo {
    std::string_view Name;   // "--data"
    std::string_view Value;  // "DIR"
    std::string_view Help;   // what it does
};

// Every option that takes a value, in the order --help lists them.
std::span<const OptionInfo> ValueOptions();

// The info of the option named `name`, or nullptr.
const OptionInfo* FindValueOption(std::string_view name);

// What runs, for the table: a subcommand's name, or kSteps.
inline constexpr std::string_view kSteps = "steps";

// Whether `option` ("--sep") takes effect on `command` (a subcommand's name
// or kSteps) when it writes `format`; the steps write CSV.
bool TakesEffect(std::string_view option, std::string_view command, OutputFormat format);

// Whether `command` cannot run without `option`, as region-stats without --region.
bool Needs(std::string_view command, std::string_view option);

// The options that take effect on `command` writing `format`, in the
// order of ValueOptions(); for messages.
std::vector<std::string_view> OptionsTakingEffect(std::string_view command, OutputFormat format);

}  // namespace cie::cli
