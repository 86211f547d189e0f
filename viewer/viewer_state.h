// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything the viewing commands and the exports keep between commands.
// The window owns one for its whole life, a `cie` run makes one, each test
// its own; commands get it as a parameter.
#include <string>

#include "engine/statistics.h"
#include "engine/year_reader.h"

namespace cie {

struct ViewerState {
    YearReader Reader;  // the grid, the parse cursor and the data folder (Reader.DataDir)
    StatisticsRecord Statistics;
    bool ReloadNeeded = false;    // the next Read year must read the start year's file
    bool SingleYearView = false;  // the statistics on show are of one year
    std::string AppDir;           // the start folder, only recorded
    std::string ExportFileName;   // the last export's path, or the proposed bare name of a cancelled one
    std::string Separator;        // the last export's field separator, ";" or ","
    // On a grid of its own: the cell's year Read year read last, which the
    // day value shows (the year files' grid block holds it otherwise).
    CellDoses OtherGridCellYear{};
};

}  // namespace cie
