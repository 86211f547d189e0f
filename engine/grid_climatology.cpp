#include "engine/grid_climatology.h"

#include "engine/year_file.h"

namespace cie {

void AccumulateGrid(const YearGridArray& grid, std::vector<StatisticsRecord>& cells) {
    // Walking the grid in storage order keeps the reads sequential; each
    // cell still sees its doses month 1..12, day 1..31, so its additions run
    // in the order AccumulateLocation makes them and the sums agree bit for bit.
    for (int m = 1; m <= kMonths; ++m) {
        for (int d = 1; d <= kDays; ++d) {
            const float* slab = &grid[m - 1][d - 1][0][0];
            for (std::size_t c = 0; c < static_cast<std::size_t>(kCells); ++c) {
                const float v = slab[c];
                if (v > 0.0f) AddValidDose(cells[c], m, d, v);
            }
        }
    }
}

GridStatistics ComputeGridStatistics(YearReader& reader, std::int32_t firstYear, std::int32_t lastYear,
                                     const YearStarted& yearStarted) {
    GridStatistics stats;
    stats.FirstYear = firstYear;
    stats.LastYear = lastYear;
    stats.Cells.resize(static_cast<std::size_t>(kCells));
    for (StatisticsRecord& s : stats.Cells) {
        ResetRun(s);
        // In 64 bits so that no span of 32-bit years overflows on the way.
        s.YearCount = static_cast<std::int32_t>(std::int64_t{lastYear} - firstYear + 1);
    }
    const Progress noProgress = [](int) {};
    for (std::int64_t y = firstYear; y <= lastYear; ++y) {
        const auto year = static_cast<std::int32_t>(y);
        if (yearStarted) yearStarted(year);
        ReadYearFile(reader, year, noProgress);
        AccumulateGrid(reader.Grid(), stats.Cells);
    }
    for (StatisticsRecord& s : stats.Cells) FinishStatistics(s);
    return stats;
}

}  // namespace cie
