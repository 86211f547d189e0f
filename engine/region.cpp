// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/region.h"

#include <array>
#include <cmath>
#include <numbers>

namespace cie {

namespace {

// Computed once: the region mean runs for every day of every year.
const std::array<double, kLats>& AreaWeights() {
    static const std::array<double, kLats> weights = [] {
        std::array<double, kLats> w{};
        for (int lat = kFirstLat; lat <= kLastLat; ++lat)
            w[static_cast<std::size_t>(lat - kFirstLat)] =
                std::cos(static_cast<double>(lat) * std::numbers::pi / 180.0);
        return w;
    }();
    return weights;
}

}  // namespace

bool IsGridRegion(const Region& r) {
    return IsGridLatitude(r.South) && IsGridLatitude(r.North) && IsGridLongitude(r.West) && IsGridLongitude(r.East) &&
           r.South <= r.North && r.West <= r.East;
}

std::optional<float> RegionDailyDose(const YearGridArray& grid, const Region& r, int month, int day) {
    const std::array<double, kLats>& weights = AreaWeights();
    double weighted = 0, weightSum = 0;
    for (int lon = r.West; lon <= r.East; ++lon) {
        const float* column = grid[month - 1][day - 1][lon - kFirstLon];
        for (int lat = r.South; lat <= r.North; ++lat) {
            const float v = column[lat - kFirstLat];
            if (!(v > 0.0f)) continue;
            const double w = weights[static_cast<std::size_t>(lat - kFirstLat)];
            weighted += w * static_cast<double>(v);
            weightSum += w;
        }
    }
    if (!(weightSum > 0)) return std::nullopt;
    return static_cast<float>(weighted / weightSum);
}

void AccumulateRegion(StatisticsRecord& s, const YearGridArray& grid, const Region& r) {
    for (int m = 1; m <= kMonths; ++m) {
        for (int d = 1; d <= kDays; ++d) {
            const std::optional<float> v = RegionDailyDose(grid, r, m, d);
            // A mean of doses > 0 is > 0 unless it underflows to 0 as a float.
            if (v && *v > 0.0f) AddValidDose(s, m, d, *v);
        }
    }
}

}  // namespace cie
