// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings file: a profile ("INI") text of [section] lines and key=value
// entries. Writing changes one entry and keeps every other byte of the file;
// section and key names compare without regard to ASCII case. Plain C++, so
// the rules are the same for the window, the command line and the tests.
#include <optional>
#include <string>
#include <string_view>

#include "text/platform_error.h"

namespace cie {

// The largest settings file read: a few lines are all it needs, and a huge
// one (a sparse file of a gigabyte) is neither read into memory nor copied.
inline constexpr std::size_t kMaxSettingsBytes = std::size_t{1} << 20;

// "The settings file PATH is larger than 1048576 bytes; it is left as it is
// and the default folders are used".
PlatformError SettingsFileTooLarge(const std::string& path);

// The value of `key` in the first `section` of an INI text, blanks and tabs
// around it removed; nothing when the section or the key is missing. An
// entry "key=" gives the empty text. Lines may end in LF or CR LF.
std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key);

// The INI text with `key` set to `value` in `section`: an existing entry
// (the first one, in the first such section) gets the new value in its own
// line; a missing key is added after the section's last entry; a missing
// section is added at the end. Lines written end in CR LF; all other lines
// keep their bytes, line ends included.
std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

// FindIniValue on the file at `path`; `fallback` when the file, the section
// or the key is missing, or the file is not a regular file (a FIFO would
// keep the reader waiting), cannot be read or is larger than
// kMaxSettingsBytes. Never throws.
std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          const std::string& fallback);

// Sets the entry in the file at `path`, creating the file when missing, by
// the rules of ReplacedFile: the file is either fully old or fully new, also
// when it is written in place in a folder that takes no new file. A
// read-only file (no write permission bit set, which also holds when
// running as root), a missing folder, a target that is not a regular file
// or a failed write throws UnableToWrite(path) and leaves the file as it was;
// a file larger than kMaxSettingsBytes throws SettingsFileTooLarge(path) and
// is left as it is.
void WriteIniString(const std::string& path, std::string_view section, std::string_view key, std::string_view value);

}  // namespace cie
