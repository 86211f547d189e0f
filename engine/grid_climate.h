// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every cell's months and years over a span by the rules of the analyses,
// each year's grid added once. Per year and cell it keeps a month's tally
// (the day totals that tell polar night from missing days need the whole
// span), and finishes the values when they are asked for.
#include <cstdint>
#include <vector>

#include "engine/climate_month.h"
#include "engine/climate_rules.h"
#include "engine/day_totals.h"
#include "engine/normals.h"
#include "engine/year_source.h"
#include "engine/year_span.h"

namespace cie {

class GridClimate {
public:
    // Each year's months are added on up to `threads` threads (at most 12).
    GridClimate(YearSpan years, const ClimateRules& rules, int threads = 1);

    // Adds `year`'s grid; the years of the span in order, each once.
    void AddYear(std::int32_t year, const YearGridArray& grid);

    YearSpan Years() const { return years_; }
    const ClimateRules& Rules() const { return rules_; }
    // The finished months and years of every year at `cell` (GridCellIndex).
    std::vector<YearValues> CellYears(std::size_t cell) const;

private:
    // One year's tallies of every cell, field by field ([month - 1][cell]),
    // so that a day's slab of doses adds in a loop the compiler vectorises.
    struct YearTallies {
        std::int32_t Year = 0;
        MonthsWithData Data;
        std::vector<double> Sum;
        std::vector<float> Min, Max;
        std::vector<std::uint32_t> NoValue;
    };
    YearSpan years_;
    ClimateRules rules_;
    int threads_;
    DayTotals totals_;
    std::vector<YearTallies> tallies_;
};

// Reads the years of the span from `source` into a GridClimate.
GridClimate GridClimateOf(YearSpan years, const YearGridSource& source, const ClimateRules& rules, int threads = 1);

// Every cell's normals, by GridCellIndex, on `threads` threads (each
// cell's figures do not depend on how many).
std::vector<Normals> GridNormals(const GridClimate& climate, int threads = 1);

}  // namespace cie
