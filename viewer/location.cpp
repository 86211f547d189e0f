// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/location.h"

#include "engine/grid_places.h"

namespace cie {

// Settles what the latitude and longitude controls mean on a source: whole degrees on the year
// files' grid, row and column indices on a grid of its own. ChosenCell clamps by the ranges
// FieldRangesOf gives.
FieldRanges FieldRangesOf(const DoseSource& source) {
    return FieldRangesOf(SourceYears(source), source.OtherGrid ? &source.OtherGrid->Grid() : nullptr);
}

FieldRanges FieldRangesOf(YearSpan years, const CfGrid* otherGrid) {
    if (!otherGrid) return years;
    const CfGrid& grid = *otherGrid;
    const GridEdges edges = EdgesOf(grid);
    return {years,
            {static_cast<int>(grid.Latitudes.size()), static_cast<int>(grid.Longitudes.size()),
             static_cast<int>(NearestIndex(grid.Latitudes, 50.0)),
             static_cast<int>(NearestIndex(grid.Longitudes, OnGridLongitude(edges, 0.0)))}};
}

CellPlace ChosenCell(const DoseSource& source, const View& view) {
    if (!source.OtherGrid) return PlaceOf(ClampedLocation(view));
    const FieldRanges ranges = FieldRangesOf(source);
    // Clamped while still int: a negative value cast to std::size_t would become a huge index.
    const int row = ClampToRange(Spin::Latitude, view.SpinValue(Spin::Latitude), ranges);
    const int column = ClampToRange(Spin::Longitude, view.SpinValue(Spin::Longitude), ranges);
    return source.OtherGrid->Place(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
}

}  // namespace cie
