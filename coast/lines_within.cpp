// SPDX-License-Identifier: GPL-3.0-or-later
#include "coast/lines_within.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cie {

namespace {

// Liang-Barsky: whether some part of segment a-b lies in the closed box.
bool SegmentMeetsBox(LonLat a, LonLat b, const LonLatBox& box) {
    double t0 = 0, t1 = 1;
    const auto within = [&](double p, double q) {
        if (p == 0) return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    const double dx = b.Lon - a.Lon, dy = b.Lat - a.Lat;
    return within(-dx, a.Lon - box.West) && within(dx, box.East - a.Lon) && within(-dy, a.Lat - box.South) &&
           within(dy, box.North - a.Lat);
}

int TileIndex(double degrees, double origin, int count) {
    const int index = static_cast<int>(std::floor((degrees - origin) / kLineTileDegrees));
    return std::clamp(index, 0, count - 1);
}

// A box in the tiles' hundredths of a degree.
struct Box16 {
    double West, East, South, North;
};

enum class Place { Outside, Inside, Across };

// Where the line of points first..last (lon, lat pairs) lies against `box`,
// told from its bounding box: most lines are wholly in or out of a box and
// need no clipping.
Place PlaceOf(const std::int16_t* first, const std::int16_t* last, const Box16& box) {
    std::int16_t west = first[0], east = first[0], south = first[1], north = first[1];
    for (const std::int16_t* p = first; p != last; p += 2) {
        west = std::min(west, p[0]);
        east = std::max(east, p[0]);
        south = std::min(south, p[1]);
        north = std::max(north, p[1]);
    }
    // Half a hundredth of margin: a line near an edge is clipped in degrees.
    constexpr double m = 0.5;
    if (east < box.West - m || west > box.East + m || north < box.South - m || south > box.North + m)
        return Place::Outside;
    if (west > box.West + m && east < box.East - m && south > box.South + m && north < box.North - m)
        return Place::Inside;
    return Place::Across;
}

std::vector<LonLat> Degrees(const std::int16_t* first, const std::int16_t* last, double offset) {
    std::vector<LonLat> line;
    line.reserve(static_cast<std::size_t>(last - first) / 2);
    for (const std::int16_t* p = first; p != last; p += 2) line.push_back({p[0] / 100.0 + offset, p[1] / 100.0});
    return line;
}

}  // namespace

std::vector<LinePiece> ClipToBox(const std::vector<LonLat>& line, const LonLatBox& box) {
    std::vector<LinePiece> runs;
    LinePiece run;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        if (SegmentMeetsBox(line[i], line[i + 1], box)) {
            if (run.Points.empty()) run.Points.push_back(line[i]);
            run.Points.push_back(line[i + 1]);
        } else if (!run.Points.empty()) {
            runs.push_back(std::move(run));
            run = {};
        }
    }
    if (!run.Points.empty()) runs.push_back(std::move(run));
    return runs;
}

std::vector<LinePiece> LinesWithin(const TiledLines& lines, const LonLatBox& box) {
    std::vector<LinePiece> pieces;
    // Also false for a NaN.
    if (!(box.West <= box.East && box.South <= box.North)) return pieces;
    // The copies of the world, 360 degrees apart, that overlap the box by
    // more than an edge.
    for (int shift = -1; shift <= 1; ++shift) {
        const double offset = 360.0 * shift;
        if (!(box.East > -180 + offset && box.West < 180 + offset)) continue;
        const LonLatBox world{std::max(box.West - offset, -180.0), std::min(box.East - offset, 180.0),
                              std::max(box.South, -90.0), std::min(box.North, 90.0)};
        if (world.South > world.North) continue;
        const Box16 hundredths{world.West * 100, world.East * 100, world.South * 100, world.North * 100};
        const int west = TileIndex(world.West, -180, kLineTileCols), east = TileIndex(world.East, -180, kLineTileCols);
        const int south = TileIndex(world.South, -90, kLineTileRows),
                  north = TileIndex(world.North, -90, kLineTileRows);
        // A box edge on a tile edge takes the tiles on both sides: their
        // lines may end on it.
        const auto firstTile = [](double edge, double origin, int index) {
            return index > 0 && edge - origin == index * kLineTileDegrees ? index - 1 : index;
        };
        for (int row = firstTile(world.South, -90, south); row <= north; ++row) {
            for (int col = firstTile(world.West, -180, west); col <= east; ++col) {
                const auto tile = static_cast<std::size_t>(row * kLineTileCols + col);
                for (std::uint32_t k = lines.TileStarts[tile]; k < lines.TileStarts[tile + 1]; ++k) {
                    const std::int16_t* first = lines.Points + 2 * std::size_t{lines.LineStarts[k]};
                    const std::int16_t* last = lines.Points + 2 * std::size_t{lines.LineStarts[k + 1]};
                    switch (PlaceOf(first, last, hundredths)) {
                        case Place::Outside: break;
                        case Place::Inside: pieces.push_back({Degrees(first, last, offset)}); break;
                        case Place::Across:
                            for (LinePiece& piece : ClipToBox(Degrees(first, last, offset), box))
                                pieces.push_back(std::move(piece));
                    }
                }
            }
        }
    }
    return pieces;
}

std::vector<LinePiece> CoastlinesWithin(const LonLatBox& box) { return LinesWithin(CoastlineTiles(), box); }
std::vector<LinePiece> BordersWithin(const LonLatBox& box) { return LinesWithin(BorderTiles(), box); }

}  // namespace cie
