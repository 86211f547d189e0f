// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file written by `cie` records about how it was made (the history
// line itself is viewer/file_history.h, which the window shares).
#include <string>
#include <string_view>
#include <vector>

namespace cie::cli {

// The program's version, from the build (the CMake project version).
std::string_view CieVersion();

// "cie ARG ...", each argument quoted as a POSIX shell would need it.
std::string CommandLineText(const std::vector<std::string>& args);

}  // namespace cie::cli
