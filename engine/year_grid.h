// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One year of daily doses for the whole grid: the block every year file is
// read into. Its owner (YearReader) allocates it once.
#include <array>
#include <cstdint>

#include "engine/grid_cell.h"

namespace cie {

inline constexpr int kMonths = 12;
inline constexpr int kDays = 31;       // every month has all 31 cells
inline constexpr int kFirstLon = -25;  // degrees east; west is negative
inline constexpr int kLastLon = 35;
inline constexpr int kLons = kLastLon - kFirstLon + 1;  // 61, the doses of a line
inline constexpr int kFirstLat = 31;                    // degrees north
inline constexpr int kLastLat = 80;
inline constexpr int kLats = kLastLat - kFirstLat + 1;  // 50
inline constexpr int kCells = kLons * kLats;            // 3050
// The years the data set covers, and so the spin controls' range.
inline constexpr int kFirstDataYear = 1958;
inline constexpr int kLastDataYear = 2002;

// kJ/m2, indexed [month-1][day-1][lon+25][lat-31], latitude fastest.
// 0 means no value; a dose counts as valid only when > 0.
using YearGridArray = float[kMonths][kDays][kLons][kLats];

// One cell over one year as a year file gives it, kJ/m2, [month - 1][day - 1].
using CellDoses = std::array<std::array<float, kDays>, kMonths>;

// Sets every dose back to +0.
void ClearYearGrid(YearGridArray& grid);

inline bool IsGridLatitude(std::int64_t lat) { return lat >= kFirstLat && lat <= kLastLat; }
inline bool IsGridLongitude(std::int64_t lon) { return lon >= kFirstLon && lon <= kLastLon; }
inline bool IsGridMonth(std::int64_t month) { return month >= 1 && month <= kMonths; }
inline bool IsGridDay(std::int64_t day) { return day >= 1 && day <= kDays; }
inline bool IsGridCell(std::int64_t lat, std::int64_t lon) { return IsGridLatitude(lat) && IsGridLongitude(lon); }

// A cell of the year files' grid as a place of any grid (engine/grid_cell.h).
inline CellPlace PlaceOf(GridCell cell) {
    return {static_cast<std::size_t>(cell.Lat - kFirstLat), static_cast<std::size_t>(cell.Lon - kFirstLon),
            static_cast<double>(cell.Lat), static_cast<double>(cell.Lon)};
}

// The dose at a cell that the caller has checked lies inside the grid.
inline float& GridDose(YearGridArray& grid, int month, int day, GridCell cell) {
    return grid[month - 1][day - 1][cell.Lon - kFirstLon][cell.Lat - kFirstLat];
}
inline float GridDose(const YearGridArray& grid, int month, int day, GridCell cell) {
    return grid[month - 1][day - 1][cell.Lon - kFirstLon][cell.Lat - kFirstLat];
}

}  // namespace cie
