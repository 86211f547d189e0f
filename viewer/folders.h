// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders of a start: where the program was started (AppDir), where the
// year files are (DataDir), and the work folder with the settings file that
// records both. The work folder lives in the user's home folder, which the
// callers pass in so that tests can use a folder of their own.
#include <string>

#include "viewer/viewer_state.h"

namespace cie {

inline constexpr const char* kWorkFolderName = "CIE_temp";
inline constexpr const char* kSettingsFileName = "CIE.ini";
inline constexpr const char* kSettingsSection = "CIE";

// $HOME, or the password database's home when HOME is unset or empty.
std::string UserHomeFolder();
// home + "/CIE_temp": where the settings file is and the save dialog opens.
std::string WorkFolder(const std::string& home);
// home + "/CIE_temp/CIE.ini".
std::string SettingsFilePath(const std::string& home);
// The process's current working folder, as the system reports it. Throws
// PlatformError "The start folder no longer exists" when it was removed.
std::string CurrentFolder();

// Start-up: AppDir := startFolder, the data folder := AppDir + "/data"
// (joined as they are, so "/" gives "//data"), the work folder created one
// level deep (failures ignored), then "Path" and "Data" written in that
// order. Throws UnableToWrite(settings file) at the first entry that cannot
// be written; the later one is then not attempted.
void RecordStartFolders(ViewerState& state, const std::string& home, const std::string& startFolder);

// AppDir and the data folder from the settings file, each keeping its
// current value where the file, the section or the entry is missing. Never throws.
void ReadFolderSettings(ViewerState& state, const std::string& home);

}  // namespace cie
