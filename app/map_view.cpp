// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/map_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cie {

namespace {

// Pixels a degree of latitude at zoom 1: the whole grid fits at the aspect
// of its middle latitude. Fixed for a size, so that a zoom about a point
// can be undone by the opposite zoom.
double FitPixelsPerLat(const DegreeBox& grid, double width, double height) {
    const double lonSpan = (grid.East - grid.West) * LonAspect((grid.South + grid.North) / 2);
    return std::min(height / (grid.North - grid.South), width / lonSpan);
}

}  // namespace

double LonAspect(double lat) { return std::cos(lat * std::numbers::pi / 180.0); }

MapView WholeGrid(const DegreeBox& grid) {
    return {{(grid.West + grid.East) / 2, (grid.South + grid.North) / 2}, kMinMapZoom};
}

MapProjection ProjectView(const MapView& view, const DegreeBox& grid, double width, double height) {
    MapProjection p;
    p.Width = width;
    p.Height = height;
    p.Centre = view.Centre;
    p.PixelsPerLat = view.Zoom * FitPixelsPerLat(grid, width, height);
    p.PixelsPerLon = p.PixelsPerLat * LonAspect(view.Centre.Lat);
    return p;
}

PixelPoint ToPixels(const MapProjection& p, GeoPoint point) {
    return {p.Width / 2 + (point.Lon - p.Centre.Lon) * p.PixelsPerLon,
            p.Height / 2 - (point.Lat - p.Centre.Lat) * p.PixelsPerLat};
}

GeoPoint ToDegrees(const MapProjection& p, PixelPoint pixel) {
    return {p.Centre.Lon + (pixel.X - p.Width / 2) / p.PixelsPerLon,
            p.Centre.Lat - (pixel.Y - p.Height / 2) / p.PixelsPerLat};
}

MapView Anchored(const MapView& view, const DegreeBox& grid, double width, double height, GeoPoint point,
                 PixelPoint pixel) {
    // The height of a degree does not depend on the centre: the latitude
    // first, then the longitude at the aspect of the new centre.
    const double perLat = view.Zoom * FitPixelsPerLat(grid, width, height);
    MapView moved = view;
    moved.Centre.Lat = std::clamp(point.Lat + (pixel.Y - height / 2) / perLat, grid.South, grid.North);
    const double perLon = perLat * LonAspect(moved.Centre.Lat);
    moved.Centre.Lon = std::clamp(point.Lon - (pixel.X - width / 2) / perLon, grid.West, grid.East);
    return moved;
}

MapView ZoomedAbout(const MapView& view, const DegreeBox& grid, double width, double height, PixelPoint pixel,
                    double factor) {
    const GeoPoint under = ToDegrees(ProjectView(view, grid, width, height), pixel);
    MapView zoomed = view;
    zoomed.Zoom = std::clamp(view.Zoom * factor, kMinMapZoom, kMaxMapZoom);
    return Anchored(zoomed, grid, width, height, under, pixel);
}

int TickStep(double pixelsPerDegree, double minPixels) {
    for (const int step : {1, 2, 5})
        if (step * pixelsPerDegree >= minPixels) return step;
    return 10;
}

}  // namespace cie
