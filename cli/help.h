// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "cli/subcommands.h"

namespace cie::cli {

// The text of `cie --help` (and `cie help`), no line wider than 80 columns.
std::string HelpText();

// The text of `cie NAME --help` (and `cie help NAME`): the usage, what it
// does, and the options that take effect on it, each as --help says it.
std::string SubcommandHelpText(const Subcommand& subcommand);

// "grid-stats OUT.csv|OUT.nc|-|show [--years Y1-Y2] [--sep S] ...": the
// subcommand's words and the options that take effect on it.
std::string SubcommandUsage(const Subcommand& subcommand);

// `text` broken at blanks into lines of at most `width` columns, each line
// starting with `indent` blanks and ending with LF.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width = 80);

}  // namespace cie::cli
