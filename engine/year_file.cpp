// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/year_file.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/line_parser.h"
#include "engine/line_reader.h"
#include "io/read_only_file.h"

namespace cie {

namespace {

// Zeroes one latitude of the grid: enough when every other one is 0 already.
void ClearLatitude(YearGridArray& grid, std::int32_t lat) {
    // Latitude is the fastest index, so this writes 12 x 31 x 61 = 22692 scattered floats, not one
    // block. The caller must have checked `lat`.
    for (int m = 1; m <= kMonths; ++m)
        for (int d = 1; d <= kDays; ++d)
            for (int lon = kFirstLon; lon <= kLastLon; ++lon) GridDose(grid, m, d, {lat, lon}) = 0.0f;
}

// Runs `parseLine` on every line; it returns whether the line stored doses
// only at the latitude the caller reads (if any).
template <typename PerLine>
bool ReadYear(YearReader& reader, std::int32_t year, const Progress& progress, PerLine&& parseLine) {
    // Both marks go before any line is stored, so a read ended by an exception leaves a grid that
    // claims neither a whole year nor a single latitude.
    reader.GridYear.reset();
    reader.GridOnlyLatitude.reset();
    bool onlyThere = true;
    const CpuPath cpu = reader.CpuPathOfReads();
    progress(0);
    const std::string path = YearFilePath(reader.DataDir, year);
    ReadOnlyFile file(path);
    if (file.IsOpen()) {
        std::string scratch;
        ParseCursor& cursor = reader.Cursor;
        YearGridArray& grid = reader.Grid();
        ForEachLine(file, reader.Buffer(), path, cpu, [&](std::string_view line, const SuspectChunks& suspect) {
            // The call stands left of && so that every line is parsed; the other way round,
            // parsing would stop after the first line that stored elsewhere.
            onlyThere = parseLine(line, cursor, grid, scratch, cpu, suspect) && onlyThere;
            progress(9 * cursor.CurMonth);
        });
    }
    // Still true when no line was read, as nothing was then stored outside the latitude.
    return onlyThere;
}

}  // namespace

std::string YearFilePath(const std::string& dataDir, std::int32_t year) {
    // No data folder (the start folder was removed): no year file, rather than one at the root.
    if (dataDir.empty()) return {};
    return dataDir + "/" + std::to_string(year) + ".txt";
}

bool HasYearFile(const std::string& dataDir, std::int32_t year) {
    std::error_code ignored;
    // With an error_code a failing lookup gives false instead of throwing.
    return std::filesystem::is_regular_file(YearFilePath(dataDir, year), ignored);
}

std::optional<YearSpan> YearFilesWithin(const std::string& dataDir, YearSpan asked) {
    std::optional<YearSpan> present;
    // The counter is 64 bits wide because a 32-bit one would overflow in ++y when Last is the
    // largest std::int32_t.
    for (std::int64_t y = asked.First; y <= asked.Last; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        if (!HasYearFile(dataDir, year)) continue;
        // First is set once, Last at every hit, so gaps stay inside the span: files for 1960 and
        // 1963 alone give 1960..1963.
        if (!present) present = YearSpan{year, year};
        present->Last = year;
    }
    return present;
}

bool HoldsYearFiles(const std::string& dataDir) { return YearFilesWithin(dataDir, kDataYears).has_value(); }

namespace {

// A year of a NetCDF data set: the whole grid at once.
void ReadNetcdfYear(YearReader& reader, std::int32_t year, const Progress& progress) {
    reader.GridYear.reset();
    reader.GridOnlyLatitude.reset();
    progress(0);
    reader.Netcdf->FillYear(year, reader.Grid());
    progress(9 * kMonths);
}

}  // namespace

void RefuseOtherGrid(const YearReader& reader) {
    if (reader.OtherGrid) throw OtherGridError(reader.OtherGrid->Refusal());
}

void ReadYearFile(YearReader& reader, std::int32_t year, const Progress& progress) {
    RefuseOtherGrid(reader);
    if (reader.Netcdf) {
        ReadNetcdfYear(reader, year, progress);
        // Set only once the fill has returned; if it throws, GridYear stays empty.
        reader.GridYear = year;
        return;
    }
    // A line stores only its own doses, so without this the doses of the year read before would
    // show wherever the new file has none.
    ClearYearGrid(reader.Grid());
    ReadYear(reader, year, progress,
             [](std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch, CpuPath cpu,
                const SuspectChunks&) {
                 ParseLine(line, cursor, grid, scratch, cpu);
                 // The result goes unused here: a full read leaves GridOnlyLatitude empty.
                 return false;
             });
    reader.GridYear = year;
}

void ReadYearFileAtLatitude(YearReader& reader, std::int32_t year, std::int32_t lat, const Progress& progress) {
    RefuseOtherGrid(reader);
    // FillYear takes no latitude, so the whole grid is filled. Both marks stay empty, and a later
    // one-latitude read clears everything.
    if (reader.Netcdf) return ReadNetcdfYear(reader, year, progress);
    // This test must come before ReadYear, which resets the mark. A latitude off the grid can be
    // marked too, for example 90 after a read without lines; its index 59 would lie past the 50
    // latitudes, so it takes the full clear.
    if (reader.GridOnlyLatitude == lat && IsGridLatitude(lat))
        ClearLatitude(reader.Grid(), lat);
    else
        ClearYearGrid(reader.Grid());
    HeaderMemo memo;
    const bool onlyThere =
        ReadYear(reader, year, progress,
                 [lat, &memo](std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch,
                              CpuPath cpu, const SuspectChunks& suspect) {
                     return ParseLineAtLatitude(line, cursor, grid, scratch, lat, cpu, suspect.Touch(line), memo);
                 });
    // Left empty once a line has stored at another latitude, since clearing one stripe would then
    // keep old doses.
    if (onlyThere) reader.GridOnlyLatitude = lat;
}

}  // namespace cie
