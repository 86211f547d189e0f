// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "text/platform_error.h"
#include "viewer/settings_file.h"

namespace cie {

// Finds the folders of a start and passes them through the settings file. RecordStartFolders sets
// them in the state and writes them out; ReadFolderSettings reads them back over the state's
// values. The two meet in the same file only when given the same `home`.
std::string UserHomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // The entry lies in storage that a later password lookup may overwrite; returning a
    // std::string copies the text out in time.
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

std::string WorkFolder(const std::string& home) { return home + "/" + kWorkFolderName; }

std::string SettingsFilePath(const std::string& home) { return WorkFolder(home) + "/" + kSettingsFileName; }

std::string CurrentFolder() {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    if (error == std::errc::no_such_file_or_directory) throw PlatformError("The start folder no longer exists");
    if (error) throw PlatformError("The start folder cannot be found: " + error.message());
    return here.string();
}

void RecordStartFolders(ViewerState& state, const std::string& home, const std::string& startFolder) {
    state.AppDir = startFolder;
    state.Reader.DataDir = state.AppDir + "/data";
    std::error_code ignored;  // an existing or uncreatable folder is no error here
    // Makes only the last level, so a missing home folder is not created; that failure surfaces in
    // the first WriteIniString below.
    std::filesystem::create_directory(WorkFolder(home), ignored);
    const std::string settings = SettingsFilePath(home);
    WriteIniString(settings, kSettingsSection, "Path", state.AppDir);
    WriteIniString(settings, kSettingsSection, "Data", state.Reader.DataDir);
}

void ReadFolderSettings(ViewerState& state, const std::string& home) {
    const std::string settings = SettingsFilePath(home);
    // The current value doubles as the fallback for a missing entry.
    state.AppDir = ReadIniString(settings, kSettingsSection, "Path", state.AppDir);
    state.Reader.DataDir = ReadIniString(settings, kSettingsSection, "Data", state.Reader.DataDir);
}

}  // namespace cie
