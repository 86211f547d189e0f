#pragma once
// One year of daily doses for the whole grid: the single static block the
// program reads every year file into.
#include <cstdint>

namespace cie {

inline constexpr int kMonths = 12;
inline constexpr int kDays = 31;       // every month has all 31 cells
inline constexpr int kFirstLon = -25;  // degrees east; west is negative
inline constexpr int kLastLon = 35;
inline constexpr int kLons = kLastLon - kFirstLon + 1;  // 61, the doses of a line
inline constexpr int kFirstLat = 31;   // degrees north
inline constexpr int kLastLat = 80;
inline constexpr int kLats = kLastLat - kFirstLat + 1;  // 50

// kJ/m2, indexed [month-1][day-1][lon+25][lat-31], latitude fastest.
// 0 means no value; a dose counts as valid only when > 0.
using YearGridArray = float[kMonths][kDays][kLons][kLats];
extern YearGridArray YearGrid;

// Sets every dose back to +0.
void ClearYearGrid();

inline bool IsGridLatitude(std::int64_t lat) { return lat >= kFirstLat && lat <= kLastLat; }
inline bool IsGridLongitude(std::int64_t lon) { return lon >= kFirstLon && lon <= kLastLon; }
inline bool IsGridMonth(std::int64_t month) { return month >= 1 && month <= kMonths; }
inline bool IsGridDay(std::int64_t day) { return day >= 1 && day <= kDays; }
inline bool IsGridCell(std::int64_t lat, std::int64_t lon) { return IsGridLatitude(lat) && IsGridLongitude(lon); }

// The dose at a place that the caller has checked lies inside the grid.
inline float& GridDose(int month, int day, int lon, int lat) {
    return YearGrid[month - 1][day - 1][lon - kFirstLon][lat - kFirstLat];
}

}  // namespace cie
