// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/viewer_command_line.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace cie {

namespace {

// The value of `--name VALUE` or `--name=VALUE` at args[i] (moving i past
// it); empty with line.Error set when there is none. `wants` names what the
// option takes, for the message.
std::optional<std::string> TakeValue(const std::vector<std::string>& args, std::size_t& i, std::string_view name,
                                     std::string_view wants, ViewerCommandLine& line) {
    const std::string& arg = args[i];
    std::string value;
    if (arg == name) {
        if (i + 1 < args.size()) value = args[++i];
    } else {
        // IsOption() has found the '=' right after the name, so the start is at most the text's
        // end: "--data=x" gives "x", "--data=" an empty value.
        value = arg.substr(name.size() + 1);
    }
    // An option that comes last, "--data=" and an empty argument after the name all end here.
    if (value.empty()) {
        line.Error = std::string(name) + " wants " + std::string(wants);
        return std::nullopt;
    }
    return value;
}

bool IsOption(const std::string& arg, std::string_view name) {
    // The '=' must follow the name directly, so "--database" is not taken for "--data"; the size
    // test keeps that index inside the text.
    return arg == name || (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

}  // namespace

ViewerCommandLine ParseViewerCommandLine(const std::vector<std::string>& args) {
    ViewerCommandLine line;
    if (!args.empty()) line.QtArguments.push_back(args.front());
    struct ValueOption {
        std::string_view Name, Wants;
        std::optional<std::string> ViewerCommandLine::*Value;
    };
    // Each row points to the member its option fills, so one loop serves them all; a further
    // option with a value needs a row and a member.
    const ValueOption valueOptions[] = {{"--folder", "a folder", &ViewerCommandLine::Folder},
                                        {"--data", "a folder or a NetCDF file", &ViewerCommandLine::Data},
                                        {"--var", "a variable's name", &ViewerCommandLine::Variable}};
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.Help = true;
            continue;
        }
        if (arg == "--version") {
            line.Version = true;
            continue;
        }
        bool taken = false;
        for (const ValueOption& option : valueOptions) {
            if (!IsOption(arg, option.Name)) continue;
            const std::optional<std::string> value = TakeValue(args, i, option.Name, option.Wants, line);
            // The first missing value ends the parsing: later arguments are not read, and the
            // check after the loop cannot replace its message.
            if (!value) return line;
            // An option given twice keeps its last value.
            line.*option.Value = *value;
            taken = true;
            break;
        }
        // Unknown arguments, misspelt options included, are no error here and keep their order for
        // Qt.
        if (!taken) line.QtArguments.push_back(arg);
    }
    // Tested only after the loop, so --var may come before --data.
    if (line.Variable && !line.Data) line.Error = "--var names a variable of a NetCDF --data, and there is none";
    return line;
}

std::string ViewerUsage() {
    return "usage: cie-viewer [--folder DIR] [--data DIR|FILE [--var NAME]] [Qt options]\n"
           "       cie-viewer --help | --version\n"
           "\n"
           "The window of the daily erythemal UV dose climatology. It reads the year\n"
           "files 1958.txt ... 2002.txt from data/ of the folder it starts in and\n"
           "records both folders in ~/CIE_temp/CIE.ini.\n"
           "\n"
           "  --folder DIR  start in DIR, as if started there (its data/ holds the year files)\n"
           "  --data DIR|FILE  read the year files of DIR, or a NetCDF file of daily doses on\n"
           "                their grid, or several named by a quoted pattern such as 'uv_*.nc'\n"
           "  --var NAME    the dose variable of that NetCDF data (default: the one whose\n"
           "                units are a dose)\n"
           "  --version     show the version and end\n"
           "  --help        show this text\n"
           "\n"
           "Sample data (synthetic, not for research): cie-gen-data DIR/data\n";
}

std::optional<std::string> EnterStartFolder(const std::string& folder) {
    std::error_code error;
    // A failure is reported in the result and `error` instead of being thrown; links are followed,
    // so a link to a folder passes.
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status)) return "--folder " + folder + ": no such folder";
    if (!std::filesystem::is_directory(status)) return "--folder " + folder + ": not a folder";
    // This moves the whole process: relative paths used afterwards start from `folder`. A folder
    // can exist and still refuse entry, hence the second look at `error`, which the call clears
    // when it succeeds.
    std::filesystem::current_path(folder, error);
    if (error) return "--folder " + folder + ": " + error.message();
    return std::nullopt;
}

}  // namespace cie
