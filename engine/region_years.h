// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each year of a span leaves of a region before the span's day totals
// are known, and the region's days and years made of it once they are:
// shared by the region of the year files and the one read in slabs.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/climate_rules.h"
#include "engine/day_totals.h"
#include "engine/region_climate.h"
#include "io/netcdf/cf_time.h"

namespace cie {

// Per day, the weighted sum and weight of its valid doses and which cells
// had none.
struct RegionYear {
    std::int32_t Year = 0;
    MonthsWithData Data;
    struct Day {
        double WeightedSum = 0;
        double ValidWeight = 0;
    };
    std::array<std::array<Day, kDays>, kMonths> Days{};
    std::vector<std::uint64_t> NoDose;  // [(month - 1) * kDays + day - 1][word]: bit per region cell

    static std::size_t Words(std::size_t cells) { return (cells + 63) / 64; }
    std::uint64_t* NoDoseOf(int month, int day, std::size_t words) {
        return NoDose.data() + static_cast<std::size_t>((month - 1) * kDays + day - 1) * words;
    }
    const std::uint64_t* NoDoseOf(int month, int day, std::size_t words) const {
        return NoDose.data() + static_cast<std::size_t>((month - 1) * kDays + day - 1) * words;
    }
};

// The region's days (those of `calendar`) and years from its years in
// order; `totals` of its cells (weighted by `weights`) over the span tell
// polar night, whose cells count as covered with a dose of 0.
RegionClimate FinishRegionYears(std::span<const RegionYear> span, std::span<const double> weights,
                                const DayTotals& totals, YearSpan years, CfCalendar calendar,
                                const ClimateRules& rules);

}  // namespace cie
