#pragma once
// Everything the program keeps between commands, besides the year grid
// (engine/year_grid.h), in one place so that a test can reset it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/statistics.h"
#include "text/calendar.h"

namespace cie {

struct ProcessState {
    ParseCursor Cursor;      // fields of the year-file line parsed last
    StatisticsRecord Statistics;
    // Year whose file fills the whole grid now; empty when the grid holds a
    // partial read or a read that ended by an error.
    std::optional<std::int32_t> GridYear;
    // Latitude outside which the grid is all 0 after a one-latitude read, so
    // the next such read at that latitude need only clear its stripe.
    std::optional<std::int32_t> GridOnlyLatitude;

    std::string AppDir;      // start-up folder, only recorded
    std::string DataDir;     // folder of the year files

    bool ReloadNeeded = false;    // next Read year must read SERfrom's file
    bool SingleYearView = false;  // statistics on show are of one year

    std::string ExportFileName;  // the last export's path (or proposed bare name)
    std::string Separator;       // ";" or ","
    std::int32_t StartDate = 0;  // day counts, only compared
    std::int32_t EndDate = 0;
};

extern ProcessState State;

// Back to the state at process start, the year grid included.
void ResetProcessState();

}  // namespace cie
