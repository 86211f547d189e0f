// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a data path names, as both fronts take it (cie --data, cie-viewer
// --data, the window's "Open NetCDF data..."): a folder of year files, a
// NetCDF file, or a pattern with * ? [ ] naming several NetCDF files (one
// per year, say), expanded here without a shell.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dose_source.h"

namespace cie {

// Whether the path is a pattern of file names rather than a name.
bool IsFilePattern(std::string_view path);

// The files a pattern names, sorted; none when nothing matches.
std::vector<std::string> FilesMatching(const std::string& pattern);

// What a path names, its files opened once: the year files' source, a
// NetCDF data set on their grid (Data.Netcdf), or one on a grid of its own
// (Data.OtherGrid, whose SharedSource() the streamed analyses read).
struct OpenedData {
    DoseSource Data;
};

// A folder (or a path that is no file at all: year files that are not
// there) is the year files' source; a file or a pattern opens a NetCDF data
// set, its dose variable `variable` (empty: found by its units), on any
// grid. Throws CfSourceError when the files are not such a data set or the
// pattern matches none.
OpenedData OpenAnyData(const std::string& path, std::string_view variable = {});

struct ViewerState;
// Open data: the path's source, on any grid, takes the place of the one read so far, and
// the next read reloads from it (the window fits its year fields to the
// source, then runs Read year). Nothing changes when it cannot be opened.
void OpenData(ViewerState& state, const std::string& path, std::string_view variable = {});

}  // namespace cie
