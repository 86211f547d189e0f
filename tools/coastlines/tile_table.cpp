// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/coastlines/tile_table.h"

#include <cmath>
#include <stdexcept>

#include "coast/tiled_lines.h"

namespace cie::gen {

namespace {

// Packs lines into flat arrays grouped by tile and prints them as C++ source. BuildTiles sorts
// input indices into tiles, then thins, rounds and appends each line; WriteTable prints the point
// and start arrays and a function returning them. LineStarts counts points, not array elements,
// and TileStarts counts lines.
std::int16_t Hundredths(double degrees) { return static_cast<std::int16_t>(std::lround(degrees * 100)); }

void WriteArray(std::ostream& out, const char* type, const std::string& name, const auto& values) {
    out << "const " << type << ' ' << name << "[] = {";
    std::size_t n = 0;
    for (const auto v : values) {
        if (n++ % 16 == 0) out << "\n    ";
        out << v << ',';
    }
    out << "\n};\n";
}

}  // namespace

TileTable BuildTiles(const std::vector<BinLine>& lines, double tolerance) {
    std::vector<std::vector<std::size_t>> byTile(kLineTiles);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].Tile < 0 || lines[i].Tile >= kLineTiles) throw std::invalid_argument("tile out of range");
        byTile[static_cast<std::size_t>(lines[i].Tile)].push_back(i);
    }
    TileTable table;
    // The leading zeros let entries k and k + 1 bound item k: lines of 3 and 5 points give
    // LineStarts 0, 3, 8.
    table.LineStarts.push_back(0);
    table.TileStarts.push_back(0);
    for (const auto& indices : byTile) {
        for (const std::size_t i : indices) {
            std::vector<std::int16_t> points;
            for (const Point& p : Simplify(lines[i].Line, tolerance)) {
                const std::int16_t lon = Hundredths(p.Lon), lat = Hundredths(p.Lat);
                // Only neighbours are compared, so a line may still return to an earlier point, as
                // a closed ring does.
                if (points.size() >= 2 && points[points.size() - 2] == lon && points.back() == lat) continue;
                points.push_back(lon);
                points.push_back(lat);
            }
            // Four values are two points; an islet that rounds to a single point ends here.
            if (points.size() < 4) continue;
            table.Points.insert(table.Points.end(), points.begin(), points.end());
            table.LineStarts.push_back(static_cast<std::uint32_t>(table.Points.size() / 2));
            table.Source.push_back(i);
        }
        // Pushed for empty tiles too, which repeat the previous start; skipping them would shift
        // the tiles that follow.
        table.TileStarts.push_back(static_cast<std::uint32_t>(table.LineStarts.size() - 1));
    }
    return table;
}

void WriteTable(std::ostream& out, const std::string& name, const TileTable& table) {
    out << "namespace {\n";
    WriteArray(out, "std::int16_t", name + "Points", table.Points);
    WriteArray(out, "std::uint32_t", name + "LineStarts", table.LineStarts);
    WriteArray(out, "std::uint32_t", name + "TileStarts", table.TileStarts);
    out << "}  // namespace\n\nTiledLines " << name << "() { return {" << name << "Points, " << name << "LineStarts, "
        << name << "TileStarts}; }\n\n";
}

}  // namespace cie::gen
