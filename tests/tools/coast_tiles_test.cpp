// SPDX-License-Identifier: GPL-3.0-or-later
// The coastline generator on the real GSHHG files: what it keeps of every
// line, where it files it, and that it writes the same bytes every time.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <sys/wait.h>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "coast/tiled_lines.h"
#include "tools/coastlines/gshhg_bins.h"
#include "tools/coastlines/tile_table.h"

namespace cie::gen {
namespace {

// Reads each line set, builds the tile table from it and holds every kept line against the raw
// line it came from; later tests run the generator as a program and compare its output byte for
// byte. In the table, TileStarts gives a tile's range of lines, LineStarts a line's range of
// points, and Source leads from a table line back to its raw line. Error cases use small NetCDF
// files that the tests write themselves. The build must define CIE_GSHHG_DIR, CIE_GEN_COASTLINES
// and CIE_COAST_TILES.
const std::string kShore = std::string(CIE_GSHHG_DIR) + "/binned_GSHHS_l.nc";
const std::string kBorder = std::string(CIE_GSHHG_DIR) + "/binned_border_l.nc";

// Points holds longitude and latitude in turn, in hundredths of a degree: point 3 is entries 6 and
// 7, and an entry of 1234 means 12.34.
Point At(const TileTable& t, std::uint32_t i) { return {t.Points[2 * i] / 100.0, t.Points[2 * i + 1] / 100.0}; }

struct SetCase {
    const char* Name;
    std::vector<BinLine> (*Read)(const std::string&);
    // A pointer to one of the strings above, read when the test runs, so the string must outlive
    // the test cases.
    const std::string* Path;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.Name; }

class GeneratedTiles : public ::testing::TestWithParam<SetCase> {};

TEST_P(GeneratedTiles, EveryLineKeepsItsEndsStaysWithinTheToleranceAndLiesInItsTile) {
    const std::vector<BinLine> raw = GetParam().Read(*GetParam().Path);
    // Guards against a reader that returns next to nothing, for which the loops below would pass
    // without checking much.
    ASSERT_GT(raw.size(), 500u);
    const TileTable t = BuildTiles(raw, kMapLineTolerance);
    // Both start lists carry one closing entry, so entry n + 1 is the end of range n even for the
    // last tile and the last line.
    ASSERT_EQ(t.TileStarts.size(), static_cast<std::size_t>(kLineTiles + 1));
    ASSERT_EQ(t.TileStarts.back() + 1, t.LineStarts.size());
    ASSERT_EQ(t.Source.size() + 1, t.LineStarts.size());
    // Rounding to hundredths moves a point by up to half a diagonal.
    const double bound = kMapLineTolerance + 0.00708;
    for (int tile = 0; tile < kLineTiles; ++tile) {
        // Tiles count eastward from 180 W, then northward from 90 S: tile 0 spans 180 W to 170 W
        // and 90 S to 80 S.
        const double west = -180 + tile % kLineTileCols * 10, south = -90 + tile / kLineTileCols * 10;
        const auto at = static_cast<std::size_t>(tile);
        for (std::uint32_t k = t.TileStarts[at]; k < t.TileStarts[at + 1]; ++k) {
            const BinLine& from = raw[t.Source[k]];
            ASSERT_EQ(from.Tile, tile);
            const std::uint32_t first = t.LineStarts[k], last = t.LineStarts[k + 1] - 1;
            ASSERT_GT(last, first);
            for (const std::uint32_t end : {first, last}) {
                const Point rawEnd = end == first ? from.Line.front() : from.Line.back();
                // Rounding to hundredths moves each coordinate by at most 0.005; the 1e-9 absorbs
                // the error of the division in At.
                EXPECT_NEAR(At(t, end).Lon, rawEnd.Lon, 0.005 + 1e-9) << "ends kept, tile " << tile;
                EXPECT_NEAR(At(t, end).Lat, rawEnd.Lat, 0.005 + 1e-9) << "ends kept, tile " << tile;
            }
            for (std::uint32_t i = first; i <= last; ++i) {
                // Both edges belong to the tile, because a line may end exactly on its border.
                ASSERT_TRUE(At(t, i).Lon >= west && At(t, i).Lon <= west + 10) << tile;
                ASSERT_TRUE(At(t, i).Lat >= south && At(t, i).Lat <= south + 10) << tile;
            }
            // Measures from each raw point to the nearest segment of the thinned line, so a
            // dropped point passes as long as the line still runs close by. Segment i joins points
            // i and i + 1, hence i < last.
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

// Runs the whole test once for each line set; the last argument turns the set's name into the
// test's suffix.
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
            // Row 7 spans 20 S to 10 S. Column 0 holds the side at -180 and any other column the
            // side at +180, so both flags are set only if the lines reach the antimeridian from
            // each side.
            if (row == 7 && p.Lat > -17.2 && p.Lat < -16.0)
                (col == 0 ? west : east) |= std::abs(std::abs(p.Lon) - 180) < 0.01;
        }
    }
    EXPECT_TRUE(east && west) << "Fiji's lines meet the antimeridian from both sides";
}

// A NetCDF file of scalars `values` (name, value) only.
std::string ScalarFile(const std::string& name, const std::vector<std::pair<const char*, int>>& values) {
    const char* tmp = std::getenv("TEST_TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/" + name;
    // NC_NOCLOBBER makes nc_create fail on an existing file, so one left by an earlier run has to
    // go first.
    std::remove(path.c_str());
    int id = 0, dim = 0;
    EXPECT_EQ(nc_create(path.c_str(), NC_NOCLOBBER, &id), NC_NOERR);
    EXPECT_EQ(nc_def_dim(id, "Dimension_of_scalar", 1, &dim), NC_NOERR);
    std::vector<int> vars;
    for (const auto& [var, value] : values) {
        // The slot is added before its address is taken, since push_back may move the vector's
        // storage.
        vars.push_back(0);
        EXPECT_EQ(nc_def_var(id, var, NC_INT, 1, &dim, &vars.back()), NC_NOERR);
    }
    // Ends define mode, which the classic NetCDF format requires before values can be written.
    EXPECT_EQ(nc_enddef(id), NC_NOERR);
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(nc_put_var_int(id, vars[i], &values[i].second), NC_NOERR);
    EXPECT_EQ(nc_close(id), NC_NOERR);
    return path;
}

TEST(ReadShorelines, AFileThatIsNotGshhgIsNamedInTheError) {
    struct Case {
        const char* Rule;
        std::string Path;
        std::string Message;
    };
    const std::string noBins = ScalarFile("no_bins.nc", {});
    const std::string fiveDegrees =
        ScalarFile("five_degrees.nc", {{"Bin_size_in_minutes", 300}, {"N_bins_in_360_longitude_range", 72}});
    const std::string noPoints =
        ScalarFile("no_points.nc", {{"Bin_size_in_minutes", 600}, {"N_bins_in_360_longitude_range", 36}});
    // Each generated file gets one check further than the one before: no bin size at all, then 300
    // minutes (5 degrees, 72 bins round the globe), then the right 600 minutes and 36 bins but no
    // segment variables.
    const Case cases[] = {
        {"a missing file", std::string(CIE_GSHHG_DIR) + "/no_such_file.nc", "/no_such_file.nc: open: "},
        {"no bins", noBins, noBins + ": Bin_size_in_minutes: "},
        {"bins of another size", fiveDegrees, fiveDegrees + ": bins are not of 10 degrees"},
        {"no segments", noPoints, noPoints + ": Id_of_first_segment_in_a_bin: "},
    };
    for (const Case& c : cases) {
        try {
            ReadShorelines(c.Path);
            ADD_FAILURE() << c.Rule << ": no error";
        } catch (const std::runtime_error& e) {
            // Looks for a part of the message, so the NetCDF library's own wording after the last
            // colon may vary.
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << c.Rule << ": " << e.what();
        }
    }
}

// Binary mode keeps the bytes as they are; a file that cannot be opened gives an empty string.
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
    // Two empty outputs would also be equal, so the size is checked before the comparison.
    ASSERT_GT(outputs[0].size(), 100000u);
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_EQ(outputs[0], Slurp(CIE_COAST_TILES)) << "the tables in the program are these";
}

TEST(Generator, AMissingFileFailsWithItsNameAndWritesNothing) {
    const char* tmp = std::getenv("TEST_TMPDIR");
    const std::string out = std::string(tmp ? tmp : "/tmp") + "/coast_tiles_missing.cpp";
    const std::string errors = out + ".err";
    const std::string command =
        std::string(CIE_GEN_COASTLINES) + " /nonexistent.nc " + kBorder + " " + out + " 2>" + errors;
    // std::system returns a wait status, from which WEXITSTATUS takes the program's exit code.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    // rfind from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(Slurp(errors).rfind("cie-gen-coastlines: /nonexistent.nc: open: ", 0), 0u) << Slurp(errors);
    EXPECT_FALSE(std::ifstream(out).good());
    // Neither the finished file nor a partial one beside it may remain after the failure.
    EXPECT_FALSE(std::ifstream(out + ".part").good());
    std::remove(errors.c_str());
}

}  // namespace
}  // namespace cie::gen
