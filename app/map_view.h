// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the map window shows of the grid: a centre and a zoom, and the
// projection of degrees onto the pixels of its map that follows from them.
// One degree of longitude is drawn cos(latitude) as wide as one degree of
// latitude, at the latitude of the centre, so shapes keep their proportions
// where the eye is. Plain arithmetic, no Qt: the rules are tested without a
// display.

namespace cie {

struct GeoPoint {
    double Lon = 0;  // degrees east; west is negative
    double Lat = 0;  // degrees north
};

// Pixels of the map's own box: (0, 0) at its top left corner, y down.
struct PixelPoint {
    double X = 0;
    double Y = 0;
};

// A box of degrees, its edges West < East and South < North.
struct DegreeBox {
    double West = 0, East = 0, South = 0, North = 0;
};

inline constexpr double kMinMapZoom = 1.0;   // the whole box fits
inline constexpr double kMaxMapZoom = 16.0;  // a cell about a tenth of the map

struct MapView {
    GeoPoint Centre;  // drawn at the middle of the map's box; inside the grid's box
    double Zoom = 1;  // kMinMapZoom..kMaxMapZoom
};

// Degrees to pixels of a map `Width` x `Height` pixels.
struct MapProjection {
    double Width = 0, Height = 0;
    GeoPoint Centre;          // at (Width / 2, Height / 2)
    double PixelsPerLat = 1;  // one degree of latitude, > 0
    double PixelsPerLon = 1;  // one degree of longitude: PixelsPerLat * LonAspect(Centre.Lat)
};

// How wide one degree of longitude is drawn against one of latitude at
// `lat`: cos(lat), 0.5 at 60 N.
double LonAspect(double lat);

// The whole of `grid`: its middle at zoom 1.
MapView WholeGrid(const DegreeBox& grid);

// `view` on a map `width` x `height` pixels (both > 0). At zoom 1 the whole
// grid fits, drawn at the aspect of its middle latitude; a zoom of z draws
// every degree z times as tall. The width of a degree of longitude follows
// the aspect at the centre.
MapProjection ProjectView(const MapView& view, const DegreeBox& grid, double width, double height);

PixelPoint ToPixels(const MapProjection& projection, GeoPoint point);
GeoPoint ToDegrees(const MapProjection& projection, PixelPoint pixel);

// `view` moved so that `point` is drawn at `pixel`, its centre kept inside
// the grid's box (at its edge the point stops short of the pixel).
MapView Anchored(const MapView& view, const DegreeBox& grid, double width, double height, GeoPoint point,
                 PixelPoint pixel);

// `view` zoomed by `factor` (> 0; the zoom kept within its bounds) about
// `pixel`: the place under it stays under it.
MapView ZoomedAbout(const MapView& view, const DegreeBox& grid, double width, double height, PixelPoint pixel,
                    double factor);

// The step of labelled degrees, 1, 2, 5 or 10, the smallest that puts its
// ticks at least `minPixels` apart at `pixelsPerDegree`; 10 when none does.
int TickStep(double pixelsPerDegree, double minPixels);

}  // namespace cie
