// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file written by `cie` records about how it was made.
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace cie::cli {

// The program's version, from the build (the CMake project version).
std::string_view CieVersion();

// "cie ARG ...", each argument quoted as a POSIX shell would need it.
std::string CommandLineText(const std::vector<std::string>& args);

// "2026-12-31T08:41:44Z cie --data data grid-stats out.nc (cie 1.0)":
// the UTC time `when` in ISO 8601, the command line and the version.
std::string HistoryLine(std::time_t when, const std::string& commandLine);

}  // namespace cie::cli
