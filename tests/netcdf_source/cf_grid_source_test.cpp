// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/netcdf/cf_grid_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "netcdf_source/cf_fixture.h"
#include "support/files.h"

namespace cie {
namespace {

using test::CfFixture;
using test::FixtureDose;

// Writes the fixtures as 0.nc, 1.nc, ... in a fresh folder; their paths.
std::vector<std::string> WriteFiles(const std::vector<CfFixture>& fixtures) {
    const std::filesystem::path dir = test::FreshTestFolder();
    std::vector<std::string> paths;
    for (std::size_t k = 0; k < fixtures.size(); ++k) {
        // The number is the fixture's place in the list, not its place in time, so paths[k] names
        // the file of fixtures[k] even when the files are given out of order.
        paths.push_back((dir / (std::to_string(k) + ".nc")).string());
        test::WriteCfFixture(fixtures[k], paths.back());
    }
    return paths;
}

std::vector<float> AllDays(const CfGridSource& source) {
    const CfSourceDescription& d = source.Description();
    // Days are outermost, then longitudes, with latitudes innermost: value (t, j, i) sits at (t *
    // nLon + j) * nLat + i. On the default grid of 3 latitudes and 4 longitudes, day 2, longitude
    // 1, latitude 2 is at (2 * 4 + 1) * 3 + 2 = 29.
    std::vector<float> doses(d.Days.size() * d.Grid.Cells());
    source.ReadDays(0, d.Days.size(), doses);
    return doses;
}

// Every cell's days read alone are the days of the whole grid read at once.
void ExpectCellsAgree(const CfGridSource& source, const std::vector<float>& all, const std::string& rule) {
    const CfSourceDescription& d = source.Description();
    const std::size_t nLat = d.Grid.Latitudes.size(), nLon = d.Grid.Longitudes.size();
    std::vector<float> cell(d.Days.size());
    for (std::size_t j = 0; j < nLon; ++j)
        for (std::size_t i = 0; i < nLat; ++i) {
            source.ReadCell(i, j, 0, d.Days.size(), cell);
            // Equality is exact: both ways of reading must decode a stored value to the same
            // float. A failed ASSERT leaves this helper only, and the calling test goes on.
            for (std::size_t t = 0; t < d.Days.size(); ++t)
                ASSERT_EQ(cell[t], all[(t * nLon + j) * nLat + i]) << rule << ": cell " << i << ", " << j;
        }
}

// One arrangement of files and the description expected of it. The files of a case hold ten days
// together, and the expected coordinates rise whatever the order in the file.
struct LayoutCase {
    const char* Rule;
    std::vector<CfFixture> Files;  // given to Open in this order
    std::vector<double> Latitudes, Longitudes;
    CfCalendar Calendar;
    CfDate First, Last;
    // The factor the description must report. The fixture has its own field of the same name,
    // which scales the doses as they are written, so a case in other units sets both.
    double ToKilojoules;
    // A float rounds by about 6e-8 of its value, well within this; the packed case allows more.
    double Tolerance = 1e-6;  // kJ/m2, relative
};

// Starts from the default fixture, so a case states just what differs from three latitudes, four
// longitudes and ten days from 2000-01-01 in kJ m-2.
CfFixture With(std::function<void(CfFixture&)> change) {
    CfFixture f;
    change(f);
    return f;
}

std::vector<LayoutCase> LayoutCases() {
    const std::vector<double> lats{40, 41, 42}, lons{-10, -9, -8, -7};
    const CfDate first{2000, 1, 1}, last{2000, 1, 10};
    // A file of n consecutive days from time t0. FirstDay has to move along with t0, or the doses
    // would start again at day 0 in a later file: year(7, 7, 3) holds days 7, 8 and 9 of the ten.
    auto year = [](std::size_t firstDay, double t0, std::size_t n) {
        return With([=](CfFixture& f) {
            f.FirstDay = firstDay;
            f.Times.clear();
            for (std::size_t t = 0; t < n; ++t) f.Times.push_back(t0 + static_cast<double>(t));
        });
    };
    return {
        {"(time, lat, lon), rising", {CfFixture{}}, lats, lons, CfCalendar::Standard, first, last, 1.0},
        {"falling latitudes",
         {With([](CfFixture& f) {
             // The expected latitudes still rise, so the rows must be reversed along with their
             // coordinates; the dose depends on latitude, which shows up rows left in file order.
             f.Lats = {42, 41, 40};
         })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"(time, lon, lat)",
         {With([](CfFixture& f) { f.LonBeforeLat = true; })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"(time, lon, lat), both falling",
         {With([](CfFixture& f) {
             // The transposed layout with both axes reversed, so swapping the dimensions and
             // flipping them have to work together.
             f.LonBeforeLat = true;
             f.Lats = {42, 41, 40};
             f.Lons = {-7, -8, -9, -10};
         })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"global 0..360 turned to -180..180",
         {With([](CfFixture& f) {
             // 180 becomes -180, not 180, and 270 becomes -90. The file's columns 2, 3, 0, 1 are
             // thus the grid's columns in rising order.
             f.Lons = {0, 90, 180, 270};
         })},
         lats,
         {-180, -90, 0, 90},
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"global 0..360, half-cell offset",
         {With([](CfFixture& f) {
             // No longitude falls on 180 here: 225 becomes -135 and 315 becomes -45, and the row
             // is again split in the middle.
             f.Lons = {45, 135, 225, 315};
         })},
         lats,
         {-135, -45, 45, 135},
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"0..360 west of Greenwich",
         {With([](CfFixture& f) {
             // The whole range lies beyond 180, so 360 comes off throughout (350 becomes -10) and
             // the columns keep their order.
             f.Lons = {350, 351, 352, 353};
         })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"0..360 across the antimeridian stays in one piece",
         {With([](CfFixture& f) {
             // Turned to -180..180 these would be 170, -180, -170, -160, a grid torn in two, so
             // they keep values above 180. FixtureDose wraps the longitude itself, so 200 and -160
             // have the same dose.
             f.Lons = {170, 180, 190, 200};
         })},
         lats,
         {170, 180, 190, 200},
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"float coordinates",
         {With([](CfFixture& f) {
             // Multiples of a quarter are exact in a float, so the coordinates can be compared for
             // equality after the trip through the file.
             f.CoordType = NC_FLOAT;
             f.Lats = {40.5, 40, 39.5};
             f.Lons = {0.25, 0.75, 1.25, 1.75};
         })},
         {39.5, 40, 40.5},
         {0.25, 0.75, 1.25, 1.75},
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"noleap across February 2000",
         {With([](CfFixture& f) {
             f.Calendar = "noleap";
             // Day 55 after 1 January is 25 February, and with no 29 February day 59 is 1 March,
             // so day 64 is 6 March. The half days put the stamps at noon, which must still count
             // as the same date.
             f.Times = {55.5, 56.5, 57.5, 58.5, 59.5, 60.5, 61.5, 62.5, 63.5, 64.5};
         })},
         lats,
         lons,
         CfCalendar::NoLeap,
         {2000, 2, 25},
         {2000, 3, 6},
         1.0},
        {"360_day with 30 February",
         {With([](CfFixture& f) {
             f.Calendar = "360_day";
             // With months of 30 days, offset 55 is 30 + 25, or 26 February, and offset 64 is 60 +
             // 4, or 5 March; 30 February in between is an ordinary day.
             f.Times = {55, 56, 57, 58, 59, 60, 61, 62, 63, 64};
         })},
         lats,
         lons,
         CfCalendar::Day360,
         {2000, 2, 26},
         {2000, 3, 5},
         1.0},
        {"hours since, no calendar attribute",
         {With([](CfFixture& f) {
             // Without the attribute the calendar must come out as the standard one.
             f.Calendar.reset();
             f.TimeUnits = "hours since 1999-12-31 12:00:00";
             // The reference is noon on 31 December, so 12 hours reach midnight of 1 January and 9
             // * 24 + 12 = 228 hours reach midnight of 10 January.
             for (double& t : f.Times) t = t * 24 + 12;
         })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"J m-2",
         {With([](CfFixture& f) {
             f.Units = "J m-2";
             // The fixture divides by this when writing, so the file holds values a thousand times
             // larger and the reader must bring them back to kJ.
             f.ToKilojoules = 0.001;
         })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         0.001},
        {"W s m-2 in doubles",
         {With([](CfFixture& f) {
             f.Units = "W.s.m-2";
             f.ToKilojoules = 0.001;
             f.Type = NC_DOUBLE;
         })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         0.001},
        {"packed short",
         {With([](CfFixture& f) {
             f.Type = NC_SHORT;
             f.Scale = 0.001;
             // A dose of 2.47 is stored as (2.47 - 10) / 0.001 = -7530. The ten days stay between
             // there and about -3000, inside a short's range and clear of the fill value.
             f.Offset = 10.0;
             f.Fill = -32767;
         })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         1.0,
         1e-3},
        {"classic format, found by names and axis",
         {With([](CfFixture& f) {
             f.Format = 0;
             // Without standard_name and units, latitude and longitude have to be recognised by
             // the axis attributes or by the short names.
             f.CoordAttributes = false;
             f.LatName = "y";
             f.LonName = "x";
             f.TimeName = "t";
             f.LatExtra = {{"axis", "Y"}};
             f.LonExtra = {{"axis", "X"}};
         })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"found by units alone",
         {With([](CfFixture& f) {
             f.CoordAttributes = false;
             // These names say nothing to the reader and there is no axis or standard_name, which
             // leaves the units. They are spelt in two further ways, degree_north and degrees_E.
             f.LatName = "nav_y";
             f.LonName = "nav_x";
             f.LatExtra = {{"units", "degree_north"}};
             f.LonExtra = {{"units", "degrees_E"}};
         })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"three files given out of order",
         {year(7, 7, 3), year(0, 0, 4), year(4, 4, 3)},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         1.0},
        {"files with their own reference dates",
         {With([](CfFixture& f) {
              f.Times = {0, 1, 2, 3, 4};
              f.TimeUnits = "days since 2000-01-06";
              // Time 0 of this file is 6 January, the sixth day of the whole, so its doses start
              // at day 5. The file is given first though it comes second in time: sorting must go
              // by dates, not by the raw time values.
              f.FirstDay = 5;
          }),
          With([](CfFixture& f) {
              f.Times = {0, 1, 2, 3, 4};
          })},
         lats,
         lons,
         CfCalendar::Standard,
         first,
         last,
         1.0},
    };
}

// Opens the files of a case, checks the description, then compares the doses with FixtureDose and
// the partial reads with the full one.
TEST(CfGridSource, LayoutsReadAsTheAscendingGrid) {
    for (const LayoutCase& c : LayoutCases()) {
        SCOPED_TRACE(c.Rule);
        const CfGridSource source = CfGridSource::Open(WriteFiles(c.Files));
        const CfSourceDescription& d = source.Description();
        EXPECT_EQ(d.Grid.Latitudes, c.Latitudes);
        EXPECT_EQ(d.Grid.Longitudes, c.Longitudes);
        EXPECT_EQ(d.Calendar, c.Calendar);
        EXPECT_EQ(d.Variable, "uv_dose");
        EXPECT_EQ(d.ToKilojoules, c.ToKilojoules);
        // Fatal, since the loops and the reads of days 3 to 7 below rely on ten days.
        ASSERT_EQ(d.Days.size(), 10u);
        EXPECT_EQ(d.Days.front(), c.First) << FormatCfDate(d.Days.front());
        EXPECT_EQ(d.Days.back(), c.Last) << FormatCfDate(d.Days.back());
        const std::vector<float> all = AllDays(source);
        const std::size_t nLat = c.Latitudes.size(), nLon = c.Longitudes.size();
        for (std::size_t t = 0; t < d.Days.size(); ++t)
            for (std::size_t j = 0; j < nLon; ++j)
                for (std::size_t i = 0; i < nLat; ++i) {
                    // Here t counts days over the files together in time order, so files joined in
                    // the wrong order give wrong doses, not just wrong dates.
                    const double expected = FixtureDose(t, c.Latitudes[i], c.Longitudes[j]);
                    ASSERT_NEAR(all[(t * nLon + j) * nLat + i], expected, c.Tolerance * expected)
                        << "day " << t << " lat " << c.Latitudes[i] << " lon " << c.Longitudes[j];
                }
        ExpectCellsAgree(source, all, c.Rule);
        // A block of days over a file boundary is that part of the whole.
        std::vector<float> part(5 * d.Grid.Cells());
        // Days 3 to 7. Where the ten days lie in three files of 4, 3 and 3 days, this takes the
        // last day of the first, the whole second and the first day of the third.
        source.ReadDays(3, 5, part);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + 3 * static_cast<long>(d.Grid.Cells())));
        std::vector<float> cell(5);
        // The same five days for latitude 2 and longitude 1, so the reading of a single cell
        // crosses the file boundaries too.
        source.ReadCell(2, 1, 3, 5, cell);
        for (std::size_t t = 0; t < 5; ++t) EXPECT_EQ(cell[t], all[((3 + t) * nLon + 1) * nLat + 2]);
    }
}

TEST(CfGridSource, AFineGlobalGridInFloatsIsTurned) {
    // 0.1 degree in floats: 3600 longitudes, none of their steps exactly 0.1.
    CfFixture f;
    f.CoordType = NC_FLOAT;
    // A single latitude has no step to measure, and the grid must be accepted all the same.
    f.Lats = {45};
    f.Lons.clear();
    // Centres from 0.05 to 359.95. Above 256 neighbouring floats lie about 3e-5 apart, so the
    // steps read back differ slightly and the check for even spacing has to tolerate that.
    for (int k = 0; k < 3600; ++k) f.Lons.push_back(0.05 + 0.1 * k);
    f.Times = {0, 1};
    const CfGridSource source = CfGridSource::Open(WriteFiles({f}));
    const std::vector<double>& lons = source.Description().Grid.Longitudes;
    ASSERT_EQ(lons.size(), 3600u);
    EXPECT_NEAR(lons.front(), -179.95, 1e-4);
    // The half from 180.05 on moves to the front as -179.95 and up, so the file's first longitude
    // lands at index 1800.
    EXPECT_NEAR(lons[1800], 0.05, 1e-4);
    EXPECT_NEAR(lons.back(), 179.95, 1e-4);
    const std::vector<float> all = AllDays(source);
    // A sample of 38 longitudes from day 1; with one latitude, that day starts at 3600.
    // Neighbouring longitudes differ by 0.0001 in dose, so a tolerance of 1e-5 catches a shift by
    // a single column.
    for (std::size_t j = 0; j < lons.size(); j += 97)
        ASSERT_NEAR(all[3600 + j], FixtureDose(1, 45, lons[j]), 1e-5) << lons[j];
}

// Grids of more cells than a tile of the turning (32 x 32) in both
// directions and not a multiple of it (longitudes turned to start at -180,
// so that a row by rows is copied in two runs), read in blocks of days that start
// and end inside the file's chunks (read past the chunk cache when they are
// not compressed), in each way a stored value is decoded.
TEST(CfGridSource, BlocksOfDaysAcrossChunksAreTheWholeGridsPart) {
    // Sets up the grid the cases share; a case calls it first and then overrides what it needs.
    auto grid = [](CfFixture& f) {
        f.Lats.clear();
        for (int k = 0; k < 37; ++k) f.Lats.push_back(60.0 - 0.5 * k);  // falling
        f.Lons.clear();
        for (int k = 0; k < 72; ++k) f.Lons.push_back(5.0 * k);  // 0..355: turned to start at -180
        // In the order of the dose's dimensions: four days of the whole grid a chunk, so the ten
        // days fall into days 0-3, 4-7 and 8-9.
        f.Chunks = std::array<std::size_t, 3>{4, 37, 72};
    };
    const std::vector<std::pair<const char*, CfFixture>> cases{
        {"floats in kJ m-2, chunks of 4 days", With(grid)},
        {"floats in J m-2, chunks of 3 days, 10 x 20 cells", With([&](CfFixture& f) {
             grid(f);
             f.Units = "J m-2";
             f.ToKilojoules = 0.001;
             // Neither 10 into 37 rows nor 20 into 72 columns goes evenly, so the chunks at the
             // grid's edges are partly filled.
             f.Chunks = std::array<std::size_t, 3>{3, 10, 20};
         })},
        {"packed shorts", With([&](CfFixture& f) {
             grid(f);
             f.Type = NC_SHORT;
             // Doses here run from about 2.3 to 7.4, stored as roughly 1160 to 3680, which fits a
             // short without an offset.
             f.Scale = 0.002;
         })},
        {"doubles with a missing_value", With([&](CfFixture& f) {
             grid(f);
             f.Type = NC_DOUBLE;
             // No dose of the fixture equals -5. The attribute is there to make the decoding look
             // for a missing value in doubles, and it must leave the doses as they are.
             f.MissingValue = -5;
         })},
        {"(time, lon, lat)", With([&](CfFixture& f) {
             grid(f);
             f.LonBeforeLat = true;
             // Chunk sizes follow the dimensions, so rows and columns trade places along with the
             // layout.
             f.Chunks = std::array<std::size_t, 3>{4, 72, 37};
         })},
        {"deflated chunks of 4 days", With([&](CfFixture& f) {
             grid(f);
             f.Deflate = 1;
         })},
        {"not chunked", With([&](CfFixture& f) {
             grid(f);
             f.Chunks.reset();
         })},
    };
    for (const auto& [rule, file] : cases) {
        SCOPED_TRACE(rule);
        const CfGridSource source = CfGridSource::Open(WriteFiles({file}));
        const CfGrid& g = source.Description().Grid;
        const std::size_t nLat = g.Latitudes.size(), nLon = g.Longitudes.size();
        ASSERT_EQ(nLat, 37u);
        ASSERT_EQ(nLon, 72u);
        // The file's 180 has become -180 and leads the row, which shows that the grid was turned.
        EXPECT_EQ(g.Longitudes.front(), -180.0);
        const std::vector<float> all = AllDays(source);
        for (std::size_t t = 0; t < 10; ++t)
            for (std::size_t j = 0; j < nLon; ++j)
                for (std::size_t i = 0; i < nLat; ++i) {
                    // The full read is checked against the fixture first, since the partial reads
                    // below are compared with it alone. Packing in steps of 0.002 can miss by
                    // 0.001, within 2e-3 of even the smallest dose.
                    const double expected = FixtureDose(t, g.Latitudes[i], g.Longitudes[j]);
                    ASSERT_NEAR(all[(t * nLon + j) * nLat + i], expected, 2e-3 * expected)
                        << "day " << t << " lat " << g.Latitudes[i] << " lon " << g.Longitudes[j];
                }
        // With chunks of four days, 1+2 stays inside the first chunk, 2+7 starts and ends within
        // chunks and touches the three of them, 5+5 runs to the last day and 9+1 is that day
        // alone.
        for (const auto& [first, count] :
             std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}, {2, 7}, {5, 5}, {9, 1}}) {
            std::vector<float> part(count * g.Cells());
            source.ReadDays(first, count, part);
            EXPECT_TRUE(std::equal(part.begin(), part.end(), all.begin() + static_cast<long>(first * g.Cells())))
                << "days " << first << "+" << count;
        }
        // Bands of latitudes, across the file's chunks of rows too: each the
        // whole grid's rows.
        for (const auto& [firstLat, lats] :
             std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {0, 37}, {3, 9}, {10, 17}, {36, 1}}) {
            std::vector<float> band(3 * nLon * lats);
            // Latitudes are counted in the rising grid while the file's rows fall, so grid row i
            // is file row 36 - i. The band 10+17 is file rows 10 to 26 and crosses the edge at 20
            // of chunks ten rows high.
            source.ReadDays(4, 3, firstLat, lats, band);
            for (std::size_t t = 0; t < 3; ++t)
                for (std::size_t j = 0; j < nLon; ++j)
                    for (std::size_t i = 0; i < lats; ++i)
                        ASSERT_EQ(band[(t * nLon + j) * lats + i], all[((4 + t) * nLon + j) * nLat + firstLat + i])
                            << "latitudes " << firstLat << "+" << lats << ", day " << 4 + t << " row " << i;
        }
        // The same bands by rows, as the file holds them: the same values,
        // latitude outer.
        for (const auto& [firstLat, lats] :
             std::vector<std::pair<std::size_t, std::size_t>>{{0, 1}, {0, 37}, {3, 9}, {36, 1}}) {
            std::vector<float> rows(3 * nLon * lats);
            // Longitude is now innermost, at (t * lats + i) * nLon + j. The rows still count
            // upwards from firstLat in the rising grid, even though the file holds them falling.
            source.ReadRows(4, 3, firstLat, lats, rows);
            for (std::size_t t = 0; t < 3; ++t)
                for (std::size_t i = 0; i < lats; ++i)
                    for (std::size_t j = 0; j < nLon; ++j)
                        ASSERT_EQ(rows[(t * lats + i) * nLon + j], all[((4 + t) * nLon + j) * nLat + firstLat + i])
                            << "rows " << firstLat << "+" << lats << ", day " << 4 + t << " lon " << j;
        }
        // Latitudes 30 to 37 would need 38 rows and there are 37. The buffer is empty too, so the
        // refusal has to come before a value is written.
        std::vector<float> none;
        EXPECT_THROW(source.ReadDays(0, 1, 30, 8, none), std::out_of_range) << "rows beyond the grid";
        EXPECT_THROW(source.ReadRows(0, 1, 30, 8, none), std::out_of_range) << "rows beyond the grid";
        std::vector<float> cell(10);
        // The last latitude and last longitude, which is the final value of a day's block: 71 * 37
        // + 36 = 2663 of 2664.
        source.ReadCell(36, 71, 0, 10, cell);
        for (std::size_t t = 0; t < 10; ++t) EXPECT_EQ(cell[t], all[(t * nLon + 71) * nLat + 36]);
    }
}

TEST(CfGridSource, FilesComeInTimeOrderWithTheirDescription) {
    std::vector<CfFixture> files(2);
    // The later file is given first, and 4 and 5 January are in neither file. A gap between files
    // is accepted, unlike an overlap.
    files[0].Times = {5, 6};
    files[0].Title = "Second";
    files[1].Times = {0, 1, 2};
    files[1].Title = "First";
    // Gregorian and standard are two names of one calendar, so the files may be joined though the
    // attributes differ. The name reported is the one in the earliest file.
    files[1].Calendar = "gregorian";
    files[0].Calendar = "standard";
    files[1].Units = files[0].Units = "kJ/m2";
    const std::vector<std::string> paths = WriteFiles(files);
    const CfGridSource source = CfGridSource::Open(paths);
    const CfSourceDescription& d = source.Description();
    // The paths come back in time order, which is not the order they were given in.
    EXPECT_EQ(d.Files, (std::vector<std::string>{paths[1], paths[0]}));
    EXPECT_EQ(d.Title, "First");
    EXPECT_EQ(d.CalendarName, "gregorian");
    EXPECT_EQ(d.Units, "kJ/m2");
    // The days of the gap are left out, not filled in, so an index into Days is not a number of
    // days since the first.
    EXPECT_EQ(d.Days, (std::vector<CfDate>{{2000, 1, 1}, {2000, 1, 2}, {2000, 1, 3}, {2000, 1, 6}, {2000, 1, 7}}));
}

// A file with some stored values replaced, and the places where the reader must return 0. The
// grids rise in both directions, so an index into the file is also one into the grid read.
struct MissingCase {
    const char* Rule;
    CfFixture File;
    std::vector<std::array<std::size_t, 3>> Zero;  // {time, lat, lon} of the file read as 0
};

std::vector<MissingCase> MissingCases() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        {"_FillValue, missing_value, valid_range and NaN",
         With([nan](CfFixture& f) {
             f.Fill = -999;
             f.MissingValue = -998;
             f.ValidRange = {0, 500};
             // These replace stored values directly, without packing or unit conversion. 600 and
             // 500.5 lie above the valid range, -0.5 below it, and NaN must be caught by itself,
             // as it compares equal to nothing.
             f.Overrides = {{{0, 0, 0}, -999}, {{0, 0, 1}, -998},  {{0, 0, 2}, 600},
                            {{0, 0, 3}, nan},  {{1, 2, 3}, 500.5}, {{2, 1, 1}, -0.5}};
         }),
         {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {1, 2, 3}, {2, 1, 1}}},
        {"valid_min and valid_max",
         With([](CfFixture& f) {
             // The untouched doses run from 2.47 to about 7, inside the bounds, so just the two
             // replaced values, 1.25 and 21, fall out.
             f.ValidMin = 1.5;
             f.ValidMax = 20;
             f.Overrides = {{{0, 0, 0}, 1.25}, {{9, 2, 3}, 21}};
         }),
         {{0, 0, 0}, {9, 2, 3}}},
        {"zero and negative doses",
         With([](CfFixture& f) {
             // No attribute marks these as missing: a dose of 0 stays 0, and a negative one
             // becomes 0 as well.
             f.Overrides = {{{3, 1, 2}, 0}, {{4, 1, 2}, -2}};
         }),
         {{3, 1, 2}, {4, 1, 2}}},
        {"packed: fill on the stored value, negative once unpacked",
         With([](CfFixture& f) {
             f.Type = NC_SHORT;
             f.Scale = 0.001;
             f.Offset = 5.0;
             f.Fill = -32767;
             // Stored -6000 unpacks to -6000 * 0.001 + 5 = -1, a negative dose. A negative stored
             // number is not enough: the smallest ordinary dose, 2.47, is stored as -2530 and must
             // survive.
             f.Overrides = {{{0, 1, 1}, -32767}, {{1, 1, 1}, -6000}};
         }),
         {{0, 1, 1}, {1, 1, 1}}},
        {"a missing_value in double on float doses",
         With([](CfFixture& f) {
             f.DoubleAttributes = true;
             // 1e20 has no exact float, so the stored dose differs slightly from the attribute in
             // double. The two match only once the attribute has been rounded to the variable's
             // type.
             f.MissingValue = 1e20;
             f.Overrides = {{{2, 2, 2}, 1e20}};
         }),
         {{2, 2, 2}}},
        {"the default fill of a variable without _FillValue",
         With([](CfFixture& f) {
             // The netCDF library's own fill for floats, which no attribute in this file mentions,
             // so the reader has to know it.
             f.Overrides = {{{5, 0, 3}, NC_FILL_FLOAT}};
         }),
         {{5, 0, 3}}},
    };
}

TEST(CfGridSource, MissingDosesReadAsZero) {
    for (const MissingCase& c : MissingCases()) {
        SCOPED_TRACE(c.Rule);
        const CfGridSource source = CfGridSource::Open(WriteFiles({c.File}));
        const std::vector<float> all = AllDays(source);
        const CfGrid& g = source.Description().Grid;
        const std::size_t nLat = g.Latitudes.size(), nLon = g.Longitudes.size();
        for (std::size_t t = 0; t < 10; ++t)
            for (std::size_t j = 0; j < nLon; ++j)
                for (std::size_t i = 0; i < nLat; ++i) {
                    const bool zero =
                        std::find(c.Zero.begin(), c.Zero.end(), std::array<std::size_t, 3>{t, i, j}) != c.Zero.end();
                    // Where 0 is expected the tolerance is 0 too, so a missing dose must read as
                    // exactly zero.
                    const double expected = zero ? 0.0 : FixtureDose(t, g.Latitudes[i], g.Longitudes[j]);
                    ASSERT_NEAR(all[(t * nLon + j) * nLat + i], expected, 1e-4 * expected)
                        << "day " << t << " cell " << i << ", " << j;
                }
        // Missing values have to become zero in the reading of single cells as well as of whole
        // days.
        ExpectCellsAgree(source, all, c.Rule);
    }
}

// Files that Open must reject, and how its message begins.
struct RefusalCase {
    const char* Rule;
    std::vector<CfFixture> Files;
    // Empty lets Open look for the dose variable by its units; a name makes it take that variable,
    // with refusals of its own.
    std::string Variable;
    const char* Says;  // after "PATH: ", PATH the file numbered FileNumber
    // The position in Files of the one the message blames. When two files clash, that is the
    // second here.
    std::size_t FileNumber = 0;
};

std::vector<RefusalCase> RefusalCases() {
    return {
        {"no time coordinate",
         {With([](CfFixture& f) { f.WriteTime = false; })},
         "",
         "no time coordinate (a variable with standard_name \"time\", units \"... since ...\", axis \"T\" or named "
         "time)"},
        {"no latitude coordinate",
         {With([](CfFixture& f) {
             // No attributes and a name that is not a known one, while the longitude can still be
             // found by its name.
             f.CoordAttributes = false;
             f.LatName = "rows";
             f.LonName = "lon";
         })},
         "",
         "no latitude coordinate (a variable with standard_name \"latitude\", units degrees_north, axis \"Y\" or "
         "named lat or latitude)"},
        {"no longitude coordinate",
         {With([](CfFixture& f) {
             // The latitude keeps the name lat and is found by it, so the refusal is about the
             // longitude alone.
             f.CoordAttributes = false;
             f.LonName = "columns";
         })},
         "",
         "no longitude coordinate"},
        {"irregular latitudes",
         {With([](CfFixture& f) {
             // The first step, 1, is what the later ones are measured by; from 41 to 43 it is 2.
             f.Lats = {40, 41, 43};
         })},
         "",
         "latitudes not evenly spaced: 41 to 43 after a step of 1"},
        {"latitudes back and forth",
         {With([](CfFixture& f) {
             // The steps are 1 and then -0.5. The change of direction is what gets reported, not
             // the uneven spacing.
             f.Lats = {40, 41, 40.5};
         })},
         "",
         "latitudes neither rising nor falling throughout"},
        {"irregular longitudes",
         {With([](CfFixture& f) {
             f.Lons = {0, 1, 2, 4};
         })},
         "",
         "longitudes not evenly spaced: 2 to 4 after a step of 1"},
        {"steps that drift apart",
         {With([](CfFixture& f) { f.Lats = {0, 1, 2, 3, 4, 5, 6.0009, 7.0018, 8.0027, 9.0036, 10.0045}; })},
         "",
         "latitudes not evenly spaced: 3 lies off a step of 1.00045 from 0"},
        {"no dose units",
         {With([](CfFixture& f) { f.Units = "W m-2"; })},
         "",
         "no dose variable: no variable over time, latitude and longitude has units kJ m-2, J m-2 or W s m-2 "
         "(found \"uv_dose\" in \"W m-2\")"},
        {"two dose variables",
         {With([](CfFixture& f) { f.MoreDoseVars = {"uv_dose_max"}; })},
         "",
         "several dose variables (uv_dose, uv_dose_max): choose one with --var"},
        {"no such variable", {CfFixture{}}, "uvd", "no variable \"uvd\""},
        {"variable not a dose",
         {With([](CfFixture& f) { f.Units = "W m-2"; })},
         "uv_dose",
         "units \"W m-2\" of variable \"uv_dose\" are not a dose (kJ m-2, J m-2 or W s m-2)"},
        {"variable without units",
         {With([](CfFixture& f) { f.Units.reset(); })},
         "uv_dose",
         "variable \"uv_dose\" has no units; a dose is in kJ m-2, J m-2 or W s m-2"},
        {"variable not over the grid", {CfFixture{}}, "lat", "variable \"lat\" (lat) is not a number over time"},
        {"unknown calendar",
         {With([](CfFixture& f) { f.Calendar = "lunar"; })},
         "",
         "unknown calendar \"lunar\" of the time coordinate"},
        {"Julian days of the standard calendar",
         {With([](CfFixture& f) { f.TimeUnits = "days since 1500-01-01"; })},
         "",
         "time units \"days since 1500-01-01\": reference date 1500-01-01 lies before 1582-10-15"},
        {"bad time units",
         {With([](CfFixture& f) { f.TimeUnits = "days"; })},
         "",
         "time units \"days\" have no \"since\" and reference date"},
        {"two steps on one day",
         {With([](CfFixture& f) {
             // Offset 1 is midnight and 1.5 is noon of the same 2 January. Steps are compared by
             // date, so different times within a day still clash.
             f.Times = {0, 1, 1.5, 2};
         })},
         "",
         "two time steps on 2000-01-02 (one a day is read)"},
        {"dates going back",
         {With([](CfFixture& f) {
             // Steps inside one file must rise; files are put in order, but the days of a file are
             // not.
             f.Times = {0, 2, 1};
         })},
         "",
         "dates not increasing: 2000-01-02 follows 2000-01-03"},
        {"dates repeated across files",
         {With([](CfFixture& f) {
              f.Times = {0, 1, 2};
          }),
          With([](CfFixture& f) {
              // Offset 2 is 3 January, which is also the last day of the first file. One shared
              // day is enough for a refusal.
              f.Times = {2, 3};
          })},
         "",
         "dates from 2000-01-03 repeat those of ",
         1},
        {"grids differ between files",
         {CfFixture{}, With([](CfFixture& f) {
              // Days 10 and 11 follow the default file's ten days, so the dates do not overlap and
              // the latitudes are what gets refused. The cases below use the same times for that
              // reason.
              f.Times = {10, 11};
              // The same number of rows at the same step, shifted by one degree: comparing sizes
              // would not notice.
              f.Lats = {41, 42, 43};
          })},
         "",
         "latitudes differ from those of ",
         1},
        {"longitudes differ between files",
         {CfFixture{}, With([](CfFixture& f) {
              f.Times = {10, 11};
              // The three longitudes match the first three of the other file, so a comparison that
              // stopped at the shorter list would miss the difference.
              f.Lons = {-10, -9, -8};
          })},
         "",
         "longitudes differ from those of ",
         1},
        {"calendars differ between files",
         {CfFixture{}, With([](CfFixture& f) {
              f.Times = {10, 11};
              f.Calendar = "noleap";
          })},
         "",
         "calendar \"noleap\" differs from \"standard\" of ",
         1},
        {"units differ between files",
         {CfFixture{}, With([](CfFixture& f) {
              f.Times = {10, 11};
              // Either unit is accepted alone, but the source reports a single factor for its
              // files, so they may not be mixed.
              f.Units = "J m-2";
          })},
         "",
         "units \"J m-2\" differ from \"kJ m-2\" of ",
         1},
        {"variables differ between files",
         {CfFixture{}, With([](CfFixture& f) {
              f.Times = {10, 11};
              // Both files hold one dose variable and are readable by themselves; joined, they
              // need the same variable name.
              f.Var = "dose";
          })},
         "",
         "dose variable \"dose\" differs from \"uv_dose\" of ",
         1},
    };
}

TEST(CfGridSource, EachRefusalSaysWhatAndWhere) {
    for (const RefusalCase& c : RefusalCases()) {
        SCOPED_TRACE(c.Rule);
        const std::vector<std::string> paths = WriteFiles(c.Files);
        try {
            // The result is dropped, as the exception is what counts. One of another type is not
            // caught here and fails the test.
            CfGridSource::Open(paths, c.Variable);
            ADD_FAILURE() << "opened";
        } catch (const CfSourceError& e) {
            const std::string expected = paths[c.FileNumber] + ": " + c.Says;
            // Only the beginning is compared, because some messages go on with the path of the
            // other file or with further detail; the full text is printed on a mismatch.
            EXPECT_EQ(std::string(e.what()).substr(0, expected.size()), expected) << e.what();
        }
    }
}

TEST(CfGridSource, FilesThatAreNoNetcdfFilesAreRefused) {
    const std::filesystem::path dir = test::FreshTestFolder();
    // A readable text file with a line of data, so it is the format that is refused and not a
    // missing or empty file.
    test::WriteBytes(dir / "year.txt", "1958 1 1 2.5\n");
    struct Case {
        std::string Path;
        std::string Says;
    };
    // A missing path, a file in another format and a folder have to be told apart, and here the
    // whole message is compared.
    for (const Case& c : {Case{(dir / "none.nc").string(), (dir / "none.nc").string() + ": no such file"},
                          Case{(dir / "year.txt").string(), (dir / "year.txt").string() + ": not a NetCDF file"},
                          Case{dir.string(), dir.string() + ": a folder, not a NetCDF file"}}) {
        try {
            CfGridSource::Open({c.Path});
            ADD_FAILURE() << c.Path << " opened";
        } catch (const CfSourceError& e) {
            EXPECT_EQ(e.what(), c.Says);
        }
    }
    // With no files there is no path to name, but the error type is the same.
    EXPECT_THROW(CfGridSource::Open({}), CfSourceError);
}

TEST(CfGridSource, ReadsOutsideTheSourceAreRefused) {
    const CfGridSource source = CfGridSource::Open(WriteFiles({CfFixture{}}));
    // The default grid has 3 * 4 = 12 cells, so this holds two days.
    std::vector<float> out(2 * 12);
    // The last day has index 9, so two days from there run one past the end although the buffer is
    // large enough.
    EXPECT_THROW(source.ReadDays(9, 2, out), std::out_of_range);
    // Here the days exist but need 36 floats, and the buffer has 24.
    EXPECT_THROW(source.ReadDays(0, 3, out), std::out_of_range) << "room for two days only";
    EXPECT_NO_THROW(source.ReadDays(8, 2, out));
    std::vector<float> cell(2);
    // Latitude indexes end at 2 and, on the next line, longitude indexes at 3, so both calls are
    // just one too far.
    EXPECT_THROW(source.ReadCell(3, 0, 0, 2, cell), std::out_of_range);
    EXPECT_THROW(source.ReadCell(0, 4, 0, 2, cell), std::out_of_range);
    // The largest size_t plus 2 wraps round to 1, so a check on the plain sum of first day and
    // count would let this through.
    EXPECT_THROW(source.ReadCell(0, 0, std::numeric_limits<std::size_t>::max(), 2, cell), std::out_of_range);
    // The far corner of the grid and the last two days, the highest indexes that must still be
    // accepted.
    EXPECT_NO_THROW(source.ReadCell(2, 3, 8, 2, cell));
}

TEST(CfGridSource, AMovedSourceReadsOn) {
    CfGridSource first = CfGridSource::Open(WriteFiles({CfFixture{}}));
    std::vector<float> before(12);
    first.ReadDays(4, 1, before);  // leaves the file open
    // The move happens while a file is open. The moved-from source is destroyed at the end of the
    // test as well, so the open file must pass on to the new one and not be closed twice.
    CfGridSource moved = std::move(first);
    std::vector<float> after(12);
    // The same day as before the move, so the new source has to go on reading with what it took
    // over, without being opened again by the caller.
    moved.ReadDays(4, 1, after);
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace cie
