// SPDX-License-Identifier: GPL-3.0-or-later
// cie-gen-coastlines: turns the binned GSHHG shorelines and borders (NetCDF)
// into a C++ source with the lines that cross the map's box, simplified to a
// tolerance well under one map cell, so the window draws them without
// reading any file at run time.
// Usage: cie-gen-coastlines SHORE.nc BORDER.nc OUT.cpp
#include <netcdf.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/coastlines/polyline.h"

namespace {

using cie::gen::Point;
using cie::gen::Polyline;

// The grid's cells reach half a degree past their centres; a little margin
// so lines run off the edge instead of stopping short of it.
constexpr cie::gen::Box kBox{-26.5, 36.5, 29.5, 81.5};
// Degrees; a map cell is one degree and rarely drawn larger than 12 pixels.
constexpr double kTolerance = 0.07;

class NcFile {
public:
    explicit NcFile(const std::string& path) : path_(path) { Check(nc_open(path.c_str(), NC_NOWRITE, &id_), "open"); }
    ~NcFile() { nc_close(id_); }
    NcFile(const NcFile&) = delete;
    NcFile& operator=(const NcFile&) = delete;

    template <typename T>
    std::vector<T> Read(const char* name) const {
        int var = 0;
        Check(nc_inq_varid(id_, name, &var), name);
        int dims[NC_MAX_VAR_DIMS];
        int ndims = 0;
        Check(nc_inq_varndims(id_, var, &ndims), name);
        Check(nc_inq_vardimid(id_, var, dims), name);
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

private:
    void Check(int status, const std::string& what) const {
        if (status != NC_NOERR) throw std::runtime_error(path_ + ": " + what + ": " + nc_strerror(status));
    }
    std::string path_;
    int id_ = 0;
};

// One bin file's segments of the wanted level, in degrees (lon -180..180).
// A bin's points are 16-bit fractions of the bin's side from its south-west
// corner; bins are numbered row by row from the north-west.
std::vector<Polyline> ReadSegments(const NcFile& file, bool borders, int wantedLevel) {
    const int binMinutes = file.Scalar("Bin_size_in_minutes");
    const int binsAcross = file.Scalar("N_bins_in_360_longitude_range");
    const double side = binMinutes / 60.0;
    const auto firstSegment = file.Read<std::int32_t>("Id_of_first_segment_in_a_bin");
    const auto segmentCount = file.Read<std::int16_t>("N_segments_in_a_bin");
    const auto firstPoint = file.Read<std::int32_t>("Id_of_first_point_in_a_segment");
    const auto dx = file.Read<std::uint16_t>("Relative_longitude_from_SW_corner_of_bin");
    const auto dy = file.Read<std::uint16_t>("Relative_latitude_from_SW_corner_of_bin");
    std::vector<std::int32_t> pointCounts, levels;
    if (borders) {
        for (const auto n : file.Read<std::int16_t>("N_points_for_a_segment")) pointCounts.push_back(n);
        for (const auto l : file.Read<std::int16_t>("Hierarchial_level_of_a_segment")) levels.push_back(l);
    } else {
        // Points count, level, exit and entry side packed into one word.
        for (const auto info : file.Read<std::int32_t>("Embedded_npts_levels_exit_entry_for_a_segment")) {
            pointCounts.push_back(info >> 9);
            levels.push_back((info >> 6) & 7);
        }
    }
    std::vector<Polyline> lines;
    for (std::size_t bin = 0; bin < firstSegment.size(); ++bin) {
        const double west = static_cast<double>(static_cast<int>(bin) % binsAcross) * side;
        const double south = 90.0 - static_cast<double>(static_cast<int>(bin) / binsAcross + 1) * side;
        for (int s = 0; s < segmentCount[bin]; ++s) {
            const auto seg = static_cast<std::size_t>(firstSegment[bin] + s);
            if (levels.at(seg) != wantedLevel) continue;
            Polyline line;
            for (std::int32_t k = 0; k < pointCounts.at(seg); ++k) {
                const auto p = static_cast<std::size_t>(firstPoint.at(seg) + k);
                double lon = west + dx.at(p) * side / 65535.0;
                if (lon > 180) lon -= 360;
                line.push_back({lon, south + dy.at(p) * side / 65535.0});
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

std::vector<Polyline> Prepare(const std::vector<Polyline>& raw) {
    std::vector<Polyline> out;
    for (const Polyline& line : raw)
        for (Polyline& piece : cie::gen::ClipToBox(line, kBox)) {
            Polyline simple = cie::gen::Simplify(piece, kTolerance);
            if (simple.size() >= 2) out.push_back(std::move(simple));
        }
    return out;
}

// Hundredths of a degree fit 16 bits over the box.
void WriteLines(std::ostream& out, const char* name, const std::vector<Polyline>& lines) {
    out << "const std::int16_t " << name << "Points[] = {\n";
    std::size_t total = 0;
    for (const Polyline& line : lines)
        for (const Point& p : line) {
            out << std::lround(p.Lon * 100) << ',' << std::lround(p.Lat * 100) << ',';
            if (++total % 8 == 0) out << '\n';
        }
    out << "};\nconst std::uint32_t " << name << "Starts[] = {";
    std::size_t start = 0;
    for (const Polyline& line : lines) {
        out << start << ',';
        start += line.size();
    }
    out << start << "};\n";
    out << "}  // namespace\n\nMapLines " << name << "() {\n    return {" << name << "Points, " << name
        << "Starts, std::size(" << name << "Starts) - 1};\n}\n\nnamespace {\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: cie-gen-coastlines SHORE.nc BORDER.nc OUT.cpp\n";
        return 2;
    }
    try {
        const auto coast = Prepare(ReadSegments(NcFile(argv[1]), false, 1));
        const auto borders = Prepare(ReadSegments(NcFile(argv[2]), true, 1));
        const std::string path = argv[3];
        const std::string partial = path + ".part";
        {
            std::ofstream out(partial);
            out << "// Generated by cie-gen-coastlines from the GSHHG shorelines and borders; do not edit.\n"
                   "#include <cstdint>\n#include <iterator>\n\n#include \"app/coastline_data.h\"\n\n"
                   "namespace cie {\nnamespace {\n";
            WriteLines(out, "Coastlines", coast);
            WriteLines(out, "Borders", borders);
            out << "}  // namespace\n}  // namespace cie\n";
            out.close();
            if (!out) throw std::runtime_error(partial + ": cannot be written");
        }
        if (std::rename(partial.c_str(), path.c_str()) != 0) throw std::runtime_error(path + ": cannot be written");
    } catch (const std::exception& error) {
        std::cerr << "cie-gen-coastlines: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
