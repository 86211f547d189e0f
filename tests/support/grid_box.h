// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A year grid on the heap for tests that build their own.
#include <memory>

#include "engine/year_grid.h"

namespace cie::test {

struct GridBox {
    YearGridArray Grid{};
    float& At(int month, int day, int lat, int lon) {
        return Grid[month - 1][day - 1][lon - kFirstLon][lat - kFirstLat];
    }
};

inline std::unique_ptr<GridBox> EmptyGrid() { return std::make_unique<GridBox>(); }

}  // namespace cie::test
