// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading one year file into a reader's grid.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/year_reader.h"
#include "engine/year_span.h"

namespace cie {

// Called with 0 before the file is opened, then with 9 x the month of each
// line just parsed (9..108 for months 1..12).
using Progress = std::function<void(int)>;

// The file of a year: DataDir + "/" + year + ".txt"; the empty path (no
// file) for an empty DataDir.
std::string YearFilePath(const std::string& dataDir, std::int32_t year);

// Whether `dataDir` holds the year's file as a regular file (or a link to
// one), the only kind ReadYearFile reads. Never throws; an unreadable folder
// holds none.
bool HasYearFile(const std::string& dataDir, std::int32_t year);

// The first to the last year of `asked` that has a file; empty when none has.
std::optional<YearSpan> YearFilesWithin(const std::string& dataDir, YearSpan asked);

// Whether `dataDir` holds a file for any year of the data set, so that a
// window started elsewhere (from a desktop menu, in the home folder) can say
// why it shows nothing.
bool HoldsYearFiles(const std::string& dataDir);

// Throws OtherGridError when the reader's source is a data set on a grid of
// its own, which no read of the grid block takes (the two reads below
// refuse it first).
void RefuseOtherGrid(const YearReader& reader);

// Clears the reader's grid and fills it from the year's file in its data
// folder, moving its cursor to the fields of the last line read. A missing or unreadable
// file reads as an empty one: no line, no error, cursor unchanged. Lines end
// at LF (CR LF too; a lone CR is dropped), Ctrl-Z ends the file, the last line
// needs no line end. Throws FloatingPointOverflow() from the failing line,
// keeping what was stored before it.
void ReadYearFile(YearReader& reader, std::int32_t year, const Progress& progress);

// The same read for a caller that needs one latitude only (a span of years
// at one cell): only that latitude is filled, every other effect (cursor,
// progress, errors) is the same. Marks the grid as not holding a whole year.
void ReadYearFileAtLatitude(YearReader& reader, std::int32_t year, std::int32_t lat, const Progress& progress);

}  // namespace cie
