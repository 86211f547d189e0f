// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A smooth made-up year for pictures and benchmarks: the dose follows the
// noon sun (0 in polar night) with a gentle east-west ripple for clouds.
#include <cmath>

#include "engine/year_grid.h"

namespace cie::synthetic {

struct GridBox {
    YearGridArray Doses{};
};

inline void FillSmoothYear(YearGridArray& grid, int year) {
    constexpr double kPi = 3.14159265358979323846;
    static constexpr int kLength[kMonths] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int dayOfYear = 0;
    for (int m = 1; m <= kMonths; ++m) {
        const int days = m == 2 && year % 4 == 0 ? 29 : kLength[m - 1];
        for (int d = 1; d <= kDays; ++d) {
            if (d <= days) ++dayOfYear;
            const double declination = 23.44 * std::sin(2 * kPi * (284 + dayOfYear) / 365.0);
            for (int lon = kFirstLon; lon <= kLastLon; ++lon) {
                for (int lat = kFirstLat; lat <= kLastLat; ++lat) {
                    const double elevation = (90.0 - lat + declination) * kPi / 180.0;
                    const double clouds = 1.0 - 0.25 * std::pow(std::sin(lon / 7.0 + lat / 5.0 + dayOfYear / 9.0), 2);
                    const double dose = elevation > 0 ? 7.0 * std::pow(std::sin(elevation), 2.2) * clouds : 0.0;
                    grid[m - 1][d - 1][lon - kFirstLon][lat - kFirstLat] = d <= days ? static_cast<float>(dose) : 0.0f;
                }
            }
        }
    }
}

}  // namespace cie::synthetic
