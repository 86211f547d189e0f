// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/open_source.h"

#include <glob.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "viewer/viewer_state.h"

namespace cie {

// Opens what a path names as the viewer's dose source. NetcdfFilesOf reduces the path to NetCDF
// files or to none, and OpenAnyData makes of it a year files' folder, a data set on the year
// files' grid or one on a grid of its own. OpenData touches the state only once opening has
// succeeded, so an error leaves the previous source in place.
bool IsFilePattern(std::string_view path) { return path.find_first_of("*?[") != std::string_view::npos; }

std::vector<std::string> FilesMatching(const std::string& pattern) {
    glob_t found{};
    std::vector<std::string> files;
    // No GLOB_NOCHECK: a pattern matching nothing gives nothing, not itself.
    if (glob(pattern.c_str(), GLOB_ERR, nullptr, &found) == 0)
        for (std::size_t i = 0; i < found.gl_pathc; ++i) files.emplace_back(found.gl_pathv[i]);
    globfree(&found);
    // glob orders by the locale's collation; this sort compares bytes, so the order is the same in
    // every locale.
    std::sort(files.begin(), files.end());
    return files;
}

namespace {

// The NetCDF files a path names; none for the year files' folder.
std::vector<std::string> NetcdfFilesOf(const std::string& path) {
    std::error_code ignored;
    // An existing file whose name holds pattern characters, such as "dose[1].nc", is taken as
    // itself and not expanded.
    if (IsFilePattern(path) && !std::filesystem::exists(path, ignored)) {
        std::vector<std::string> files = FilesMatching(path);
        if (files.empty()) throw CfSourceError(path + ": no file matches");
        return files;
    }
    // A path that does not exist also gives none, so OpenAnyData treats it as a year files'
    // folder.
    if (std::filesystem::is_directory(path, ignored) || !std::filesystem::exists(path, ignored)) return {};
    return {path};
}

}  // namespace

OpenedData OpenAnyData(const std::string& path, std::string_view variable) {
    std::vector<std::string> files = NetcdfFilesOf(path);
    if (files.empty()) return {DoseSource(path)};
    CfGridSource source = CfGridSource::Open(std::move(files), variable);
    if (IsYearFilesGrid(source.Description().Grid))
        return {DoseSource(path, std::make_shared<const NetcdfYears>(std::move(source)))};
    return {
        DoseSource(path, nullptr,
                   std::make_shared<const OtherGridYears>(std::make_shared<const CfGridSource>(std::move(source))))};
}

void OpenData(ViewerState& state, const std::string& path, std::string_view variable) {
    DoseSource source = OpenAnyData(path, variable).Data;
    state.Reader.DataDir = std::move(source.DataDir);
    state.Reader.Netcdf = std::move(source.Netcdf);
    state.Reader.OtherGrid = std::move(source.OtherGrid);
    state.ReloadNeeded = true;
}

}  // namespace cie
