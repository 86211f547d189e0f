// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewer_command_line.h"

#include <filesystem>
#include <system_error>

namespace cie {

ViewerCommandLine ParseViewerCommandLine(const std::vector<std::string>& args) {
    ViewerCommandLine line;
    if (!args.empty()) line.QtArguments.push_back(args.front());
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.Help = true;
        } else if (arg == "--version") {
            line.Version = true;
        } else if (arg == "--folder" || arg.starts_with("--folder=")) {
            std::string value;
            if (arg == "--folder") {
                if (i + 1 == args.size()) {
                    line.Error = "--folder wants a folder";
                    return line;
                }
                value = args[++i];
            } else {
                value = arg.substr(std::string_view("--folder=").size());
            }
            if (value.empty()) {
                line.Error = "--folder wants a folder";
                return line;
            }
            line.Folder = value;
        } else {
            line.QtArguments.push_back(arg);
        }
    }
    return line;
}

std::string ViewerUsage() {
    return "usage: cie-viewer [--folder DIR] [Qt options]\n"
           "       cie-viewer --help | --version\n"
           "\n"
           "The window of the daily erythemal UV dose climatology. It reads the year\n"
           "files 1958.txt ... 2002.txt from data/ of the folder it starts in and\n"
           "records both folders in ~/CIE_temp/CIE.ini.\n"
           "\n"
           "  --folder DIR  start in DIR, as if started there (its data/ holds the year files)\n"
           "  --version     show the version and end\n"
           "  --help        show this text\n"
           "\n"
           "Sample data (synthetic, not for research): cie-gen-data DIR/data\n";
}

std::optional<std::string> EnterStartFolder(const std::string& folder) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status)) return "--folder " + folder + ": no such folder";
    if (!std::filesystem::is_directory(status)) return "--folder " + folder + ": not a folder";
    std::filesystem::current_path(folder, error);
    if (error) return "--folder " + folder + ": " + error.message();
    return std::nullopt;
}

}  // namespace cie
