// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which options take effect on which subcommand, so that an option that
// would be ignored is refused instead of silently doing nothing.
#include <optional>
#include <string>
#include <string_view>

#include "cli/subcommands.h"

namespace cie::cli {

// The options whose effect depends on the subcommand and the format it writes.
enum class FormatOption { Years, Sep, Title, Institution };

// Whether `option` takes effect on `subcommand` writing `format`.
bool TakesEffect(FormatOption option, const Subcommand& subcommand, OutputFormat format);

// Empty when the option named `option` ("--lat", "--sep", ...) takes effect
// on `subcommand` writing `format`; else why it has none, such as "it covers
// the whole grid". --data takes effect everywhere; the place options follow
// the subcommand's PlaceOptions; --from and --to only go with the steps.
std::optional<std::string> WhyNoEffect(std::string_view option, const Subcommand& subcommand, OutputFormat format);

}  // namespace cie::cli
