// SPDX-License-Identifier: GPL-3.0-or-later
// The coastline generator on the real GSHHG files: what it keeps of every
// line, where it files it, and that it writes the same bytes every time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "coast/tiled_lines.h"
#include "tools/coastlines/gshhg_bins.h"
#include "tools/coastlines/tile_table.h"

namespace cie::gen {
namespace {

const std::string kShore = std::string(CIE_GSHHG_DIR) + "/binned_GSHHS_l.nc";
const std::string kBorder = std::string(CIE_GSHHG_DIR) + "/binned_border_l.nc";

Point At(const TileTable& t, std::uint32_t i) { return {t.Points[2 * i] / 100.0, t.Points[2 * i + 1] / 100.0}; }

struct SetCase {
    const char* Name;
    std::vector<BinLine> (*Read)(const std::string&);
    const std::string* Path;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.Name; }

class GeneratedTiles : public ::testing::TestWithParam<SetCase> {};

TEST_P(GeneratedTiles, EveryLineKeepsItsEndsStaysWithinTheToleranceAndLiesInItsTile) {
    const std::vector<BinLine> raw = GetParam().Read(*GetParam().Path);
    ASSERT_GT(raw.size(), 500u);
    const TileTable t = BuildTiles(raw, kMapLineTolerance);
    ASSERT_EQ(t.TileStarts.size(), static_cast<std::size_t>(kLineTiles + 1));
    ASSERT_EQ(t.TileStarts.back() + 1, t.LineStarts.size());
    ASSERT_EQ(t.Source.size() + 1, t.LineStarts.size());
    // Rounding to hundredths moves a point by up to half a diagonal.
    const double bound = kMapLineTolerance + 0.00708;
    for (int tile = 0; tile < kLineTiles; ++tile) {
        const double west = -180 + tile % kLineTileCols * 10, south = -90 + tile / kLineTileCols * 10;
        const auto at = static_cast<std::size_t>(tile);
        for (std::uint32_t k = t.TileStarts[at]; k < t.TileStarts[at + 1]; ++k) {
            const BinLine& from = raw[t.Source[k]];
            ASSERT_EQ(from.Tile, tile);
            const std::uint32_t first = t.LineStarts[k], last = t.LineStarts[k + 1] - 1;
            ASSERT_GT(last, first);
            for (const std::uint32_t end : {first, last}) {
                const Point rawEnd = end == first ? from.Line.front() : from.Line.back();
                EXPECT_NEAR(At(t, end).Lon, rawEnd.Lon, 0.005 + 1e-9) << "ends kept, tile " << tile;
                EXPECT_NEAR(At(t, end).Lat, rawEnd.Lat, 0.005 + 1e-9) << "ends kept, tile " << tile;
            }
            for (std::uint32_t i = first; i <= last; ++i) {
                ASSERT_TRUE(At(t, i).Lon >= west && At(t, i).Lon <= west + 10) << tile;
                ASSERT_TRUE(At(t, i).Lat >= south && At(t, i).Lat <= south + 10) << tile;
            }
            for (const Point& p : from.Line) {
                double nearest = INFINITY;
                for (std::uint32_t i = first; i < last; ++i)
                    nearest = std::min(nearest, DistanceToSegment(p, At(t, i), At(t, i + 1)));
                ASSERT_LE(nearest, bound) << "tile " << tile << " at " << p.Lon << " " << p.Lat;
            }
        }
    }
    // Only islands smaller than the tolerance are left out.
    EXPECT_GT(t.Source.size(), raw.size() * 9 / 10);
    EXPECT_LT(t.Points.size() / 2, 100000u) << "thinned";
}

INSTANTIATE_TEST_SUITE_P(Sets, GeneratedTiles,
                         ::testing::Values(SetCase{"shorelines", &ReadShorelines, &kShore},
                                           SetCase{"borders", &ReadBorders, &kBorder}),
                         [](const auto& c) { return std::string(c.param.Name); });

TEST(ReadShorelines, ABinEastOf180IsTheTileWestOf180W) {
    // Fiji's Taveuni lies across the antimeridian near 16.8 S.
    bool east = false, west = false;
    for (const BinLine& l : ReadShorelines(kShore)) {
        const int col = l.Tile % kLineTileCols, row = l.Tile / kLineTileCols;
        for (const Point& p : l.Line) {
            ASSERT_GE(p.Lon, -180 + col * 10.0);
            ASSERT_LE(p.Lon, -170 + col * 10.0);
            ASSERT_GE(p.Lat, -90 + row * 10.0);
            ASSERT_LE(p.Lat, -80 + row * 10.0);
            if (row == 7 && p.Lat > -17.2 && p.Lat < -16.0)
                (col == 0 ? west : east) |= std::abs(std::abs(p.Lon) - 180) < 0.01;
        }
    }
    EXPECT_TRUE(east && west) << "Fiji's lines meet the antimeridian from both sides";
}

TEST(ReadShorelines, AFileThatIsNotGshhgIsNamedInTheError) {
    try {
        ReadShorelines(std::string(CIE_GSHHG_DIR) + "/no_such_file.nc");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_file.nc: open"), std::string::npos) << e.what();
    }
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Generator, WritesTheSameBytesEveryTimeAndTheBuildCompiledThem) {
    const char* tmp = std::getenv("TEST_TMPDIR");
    const std::string folder = tmp ? tmp : "/tmp";
    std::string outputs[2];
    for (int run = 0; run < 2; ++run) {
        const std::string out = folder + "/coast_tiles_" + std::to_string(run) + ".cpp";
        const std::string command =
            std::string(CIE_GEN_COASTLINES) + " " + kShore + " " + kBorder + " " + out + " 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        outputs[run] = Slurp(out);
        std::remove(out.c_str());
    }
    ASSERT_GT(outputs[0].size(), 100000u);
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0], Slurp(CIE_COAST_TILES)) << "the tables in the program are these";
}

TEST(Generator, AMissingFileFailsWithItsNameAndWritesNothing) {
    const char* tmp = std::getenv("TEST_TMPDIR");
    const std::string out = std::string(tmp ? tmp : "/tmp") + "/coast_tiles_missing.cpp";
    const std::string command =
        std::string(CIE_GEN_COASTLINES) + " /nonexistent.nc " + kBorder + " " + out + " 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_FALSE(std::ifstream(out).good());
}

}  // namespace
}  // namespace cie::gen
