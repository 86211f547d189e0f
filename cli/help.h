// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace cie::cli {

// The text of `cie --help`, no line wider than 80 columns.
std::string HelpText();

// `text` broken at blanks into lines of at most `width` columns, each line
// starting with `indent` blanks and ending with LF.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width = 80);

}  // namespace cie::cli
