#include "engine/year_file.h"

#include <string_view>

#include "engine/line_parser.h"
#include "engine/line_reader.h"
#include "engine/process_state.h"
#include "engine/year_grid.h"

namespace cie {

namespace {

// Zeroes one latitude of the grid: enough when every other one is 0 already.
void ClearLatitude(std::int32_t lat) {
    for (int m = 1; m <= kMonths; ++m)
        for (int d = 1; d <= kDays; ++d)
            for (int lon = kFirstLon; lon <= kLastLon; ++lon) GridDose(m, d, lon, lat) = 0.0f;
}

// Runs `parseLine` on every line; it returns whether the line stored doses
// only at State.GridOnlyLatitude's latitude (if any).
template <typename ParseLine>
bool ReadYear(std::int32_t year, const Progress& progress, ParseLine&& parseLine) {
    State.GridYear.reset();
    State.GridOnlyLatitude.reset();
    bool onlyThere = true;
    progress(0);
    const std::string path = YearFilePath(State.DataDir, year);
    YearFileHandle file(path);
    if (file.IsOpen()) {
        std::string scratch;
        ParseCursor& cursor = State.Cursor;
        const CpuPath cpu = DefaultCpuPath();
        LineBuffer buffer;
        ForEachLine(file, buffer, path, cpu, [&](std::string_view line, const SuspectChunks& suspect) {
            onlyThere = parseLine(line, cursor, scratch, cpu, suspect) && onlyThere;
            progress(9 * cursor.CurMonth);
        });
    }
    return onlyThere;
}

}  // namespace

std::string YearFilePath(const std::string& dataDir, std::int32_t year) {
    return dataDir + "/" + std::to_string(year) + ".txt";
}

void ReadYearFile(std::int32_t year, const Progress& progress) {
    ClearYearGrid();
    ReadYear(year, progress, [](std::string_view line, ParseCursor& cursor, std::string& scratch, CpuPath cpu, const SuspectChunks&) {
        ParseRawLine(line, cursor, scratch, cpu);
        return false;
    });
    State.GridYear = year;
}

void ReadYearFileAtLatitude(std::int32_t year, std::int32_t lat, const Progress& progress) {
    if (State.GridOnlyLatitude == lat && IsGridLatitude(lat)) ClearLatitude(lat);
    else ClearYearGrid();
    const bool onlyThere = ReadYear(year, progress,
                                    [lat](std::string_view line, ParseCursor& cursor, std::string& scratch, CpuPath cpu,
                                          const SuspectChunks& suspect) {
                                        return ParseRawLineForLatitude(line, cursor, scratch, lat, cpu, suspect.Touch(line));
                                    });
    if (onlyThere) State.GridOnlyLatitude = lat;
}

}  // namespace cie
