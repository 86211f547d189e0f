// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the settings file: any bytes as CIE.ini. Besides
// the sanitizers' own checks it asserts that
// - a value found is a piece of the text, on one line, without blanks
//   around it;
// - setting an entry gives back that value and leaves the other entry as
//   it was; the text grows by at most one section and one entry;
// - every 16th input, as a real file, a start of the window records its
//   folders and reads back folders that are the start's or pieces of the
//   file, and the rewritten file is the one WithIniValue gives.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "text/platform_error.h"
#include "viewer/folders.h"
#include "viewer/settings_file.h"
#include "viewer/viewer_state.h"

namespace {

using namespace cie;

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s on %zu bytes\n", what, text.size());
    std::abort();
}

bool IsPieceOf(std::string_view value, std::string_view text) {
    return value.find_first_of("\n") == std::string_view::npos && text.find(value) != std::string_view::npos &&
           (value.empty() ||
            (value.front() != ' ' && value.front() != '\t' && value.back() != ' ' && value.back() != '\t'));
}

void CheckFound(const std::optional<std::string>& value, std::string_view text) {
    if (value && !IsPieceOf(*value, text)) Fail("a value that is no piece of the text", text);
}

const std::filesystem::path& Home() {
    static const std::filesystem::path home = [] {
        char pattern[] = "/tmp/cie_settings_fuzz_XXXXXX";
        const char* dir = ::mkdtemp(pattern);
        if (dir == nullptr) std::abort();
        std::filesystem::create_directory(std::filesystem::path(dir) / kWorkFolderName);
        return std::filesystem::path(dir);
    }();
    return home;
}

void CheckStart(std::string_view text) {
    const std::string file = SettingsFilePath(Home().string());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
    ViewerState state;
    const std::string start = "/start";
    bool recorded = true;
    try {
        RecordStartFolders(state, Home().string(), start);
    } catch (const PlatformError&) {
        recorded = false;
    }
    ReadFolderSettings(state, Home().string());
    std::ifstream in(file, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (recorded) {
        const std::string expected = WithIniValue(WithIniValue(text, kSettingsSection, "Path", start), kSettingsSection,
                                                  "Data", start + "/data");
        if (now != expected) Fail("the settings file is not what the entries make of it", text);
        if (state.AppDir != start || state.Reader.DataDir != start + "/data") Fail("other folders read back", text);
    } else {
        if (now != text) Fail("a failed write changed the file", text);
        if ((state.AppDir != start && !IsPieceOf(state.AppDir, text)) ||
            (state.Reader.DataDir != start + "/data" && !IsPieceOf(state.Reader.DataDir, text)))
            Fail("a folder that is neither the start's nor the file's", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::uint64_t count = 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> path = FindIniValue(text, "CIE", "Path");
    const std::optional<std::string> dataDir = FindIniValue(text, "cie", "DATA");
    CheckFound(path, text);
    CheckFound(dataDir, text);
    const std::string value = "/srv/a folder/with = and ; in it";
    const std::string written = WithIniValue(text, "CIE", "Path", value);
    if (FindIniValue(written, "CIE", "Path") != value) Fail("the value set is not the value read", text);
    if (FindIniValue(written, "CIE", "Data") != dataDir) Fail("setting one entry changed another", text);
    if (written.size() > text.size() + value.size() + 32) Fail("the text grew by more than an entry", text);
    if (++count % 16 == 0) CheckStart(text);
    return 0;
}
