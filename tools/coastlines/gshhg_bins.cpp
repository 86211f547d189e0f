// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/coastlines/gshhg_bins.h"

#include <netcdf.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "coast/tiled_lines.h"

namespace cie::gen {

namespace {

// Reads coast or border segments from a binned NetCDF file and turns them into lines of longitude
// and latitude, each tagged with its tile. Both public functions go through Read, which opens an
// NcFile and hands it to ReadSegments; that checks the bin layout, loads whole arrays and then
// walks from bin to segment to point through the first-index arrays. NcFile owns the handle and
// turns a failed NetCDF read into a runtime_error that starts with the path.
class NcFile {
public:
    // When opening fails the constructor throws, so the destructor doesn't run and no unopened id
    // is closed.
    explicit NcFile(const std::string& path) : path_(path) { Check(nc_open(path.c_str(), NC_NOWRITE, &id_), "open"); }
    ~NcFile() { nc_close(id_); }
    // A copy would close the same id a second time.
    NcFile(const NcFile&) = delete;
    NcFile& operator=(const NcFile&) = delete;

    // T has to be a two-byte or four-byte integer, since its size alone picks the getter.
    template <typename T>
    std::vector<T> Read(const char* name) const {
        int var = 0;
        Check(nc_inq_varid(id_, name, &var), name);
        int dims[NC_MAX_VAR_DIMS];
        int ndims = 0;
        Check(nc_inq_varndims(id_, var, &ndims), name);
        Check(nc_inq_vardimid(id_, var, dims), name);
        // A variable without dimensions keeps the count of 1, which lets Scalar read it like an
        // array.
        std::size_t count = 1;
        for (int i = 0; i < ndims; ++i) {
            std::size_t len = 0;
            Check(nc_inq_dimlen(id_, dims[i], &len), name);
            count *= len;
        }
        std::vector<T> values(count);
        if constexpr (sizeof(T) == 2)
            Check(nc_get_var_short(id_, var, reinterpret_cast<short*>(values.data())), name);
        else
            Check(nc_get_var_int(id_, var, reinterpret_cast<int*>(values.data())), name);
        return values;
    }
    int Scalar(const char* name) const { return Read<int>(name).at(0); }
    [[noreturn]] void Fail(const std::string& what) const { throw std::runtime_error(path_ + ": " + what); }

private:
    void Check(int status, const std::string& what) const {
        if (status != NC_NOERR) Fail(what + ": " + nc_strerror(status));
    }
    std::string path_;
    int id_ = 0;
};

// A bin's points are 16-bit fractions of the bin's side from its south-west
// corner; bins are numbered row by row from the north-west, the first
// column starting at 0 E. A bin east of 180 E becomes its tile west of
// 180 W whole, so a line never straddles the antimeridian.
std::vector<BinLine> ReadSegments(const NcFile& file, bool borders) {
    // Each bin becomes exactly one tile, so both grids must have the same cell size and column
    // count.
    if (file.Scalar("Bin_size_in_minutes") != kLineTileDegrees * 60 ||
        file.Scalar("N_bins_in_360_longitude_range") != kLineTileCols)
        file.Fail("bins are not of 10 degrees");
    const auto firstSegment = file.Read<std::int32_t>("Id_of_first_segment_in_a_bin");
    const auto segmentCount = file.Read<std::int16_t>("N_segments_in_a_bin");
    const auto firstPoint = file.Read<std::int32_t>("Id_of_first_point_in_a_segment");
    const auto dx = file.Read<std::uint16_t>("Relative_longitude_from_SW_corner_of_bin");
    const auto dy = file.Read<std::uint16_t>("Relative_latitude_from_SW_corner_of_bin");
    // The bin loop indexes these two arrays unchecked and relies on this test.
    if (firstSegment.size() != static_cast<std::size_t>(kLineTiles) || segmentCount.size() != firstSegment.size())
        file.Fail("not 648 bins");
    std::vector<std::int32_t> pointCounts, levels;
    if (borders) {
        for (const auto n : file.Read<std::int16_t>("N_points_for_a_segment")) pointCounts.push_back(n);
        for (const auto l : file.Read<std::int16_t>("Hierarchial_level_of_a_segment")) levels.push_back(l);
    } else {
        // Points count, level, exit and entry side packed into one word.
        // Level 1 holds Antarctica's ice front; its grounding line (level
        // 6) would draw that coast twice.
        for (const auto info : file.Read<std::int32_t>("Embedded_npts_levels_exit_entry_for_a_segment")) {
            // A word of 2624 (5 * 512 + 64) gives 5 points and level 1.
            pointCounts.push_back(info >> 9);
            levels.push_back((info >> 6) & 7);
        }
    }
    constexpr double side = kLineTileDegrees;
    std::vector<BinLine> lines;
    for (std::size_t bin = 0; bin < firstSegment.size(); ++bin) {
        const int column = static_cast<int>(bin) % kLineTileCols;
        const int rowFromNorth = static_cast<int>(bin) / kLineTileCols;
        // Turns the columns by half the globe: of 36, column 0 (0 E) becomes 18 and column 20 (200
        // E) becomes 2, whose west edge is -160.
        const int westColumn = column < kLineTileCols / 2 ? column + kLineTileCols / 2 : column - kLineTileCols / 2;
        // Tile rows count from the south, so the northernmost bins get the highest row.
        const int row = kLineTileRows - 1 - rowFromNorth;
        const double west = -180.0 + westColumn * side;
        const double south = -90.0 + row * side;
        for (int s = 0; s < segmentCount[bin]; ++s) {
            // A negative index turns into a huge unsigned one, which at() then rejects.
            const auto seg = static_cast<std::size_t>(firstSegment[bin] + s);
            if (levels.at(seg) != 1) continue;
            BinLine line;
            line.Tile = row * kLineTileCols + westColumn;
            for (std::int32_t k = 0; k < pointCounts.at(seg); ++k) {
                const auto p = static_cast<std::size_t>(firstPoint.at(seg) + k);
                // Dividing by 65535 puts the largest fraction exactly on the bin's far edge, where
                // the neighbour's 0 lies, so lines meet across bins.
                line.Line.push_back({west + dx.at(p) * side / 65535.0, south + dy.at(p) * side / 65535.0});
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::vector<BinLine> Read(const std::string& path, bool borders) {
    // Declared outside the try block so that the handler can still name the path through Fail.
    const NcFile file(path);
    try {
        return ReadSegments(file, borders);
    } catch (const std::out_of_range&) {
        file.Fail("a segment or point index lies beyond its array");
    }
}

}  // namespace

std::vector<BinLine> ReadShorelines(const std::string& path) { return Read(path, false); }
std::vector<BinLine> ReadBorders(const std::string& path) { return Read(path, true); }

}  // namespace cie::gen
