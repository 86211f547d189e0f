// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's own command line, read before Qt sees it: --folder, --data,
// --var, --version and --help. Every other argument is left for Qt (-platform, -style, ...).
#include <optional>
#include <string>
#include <vector>

namespace cie {

struct ViewerCommandLine {
    std::optional<std::string> Folder;    // --folder DIR: start as if started in DIR
    std::optional<std::string> Data;      // --data DIR|FILE: read there instead of the settings' data folder
    std::optional<std::string> Variable;  // --var NAME: the dose variable of a NetCDF --data
    bool Version = false;
    bool Help = false;
    std::vector<std::string> QtArguments;  // the program name first, then what is not ours
    std::optional<std::string> Error;      // a usage error, without "cie-viewer: "
};

// `args` as main() gets them, the program name first. Never throws.
ViewerCommandLine ParseViewerCommandLine(const std::vector<std::string>& args);

// The usage text of --help.
std::string ViewerUsage();

// Makes `folder` the current folder, so that the window starts there.
// Returns an error text naming the folder, or nothing on success.
std::optional<std::string> EnterStartFolder(const std::string& folder);

}  // namespace cie
