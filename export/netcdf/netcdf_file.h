// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Thin helpers over netcdf-c for the writers: every failing call ends the
// command with a PlatformError naming the file the user asked for.
#include <cstddef>
#include <string>
#include <vector>

#include "io/netcdf/netcdf_library.h"

namespace cie {

// A NetCDF-4 file created at `tempPath`, where nothing may exist yet; errors
// name `path`. Closed by Close(), or on destruction (a failed write) without
// checking. Never aborted: after a failed write, netcdf-c's abort reads
// HDF5 objects its failed close has already freed, and crashes.
class NcWriter {
public:
    NcWriter(const std::string& tempPath, std::string path);
    ~NcWriter();
    NcWriter(const NcWriter&) = delete;
    NcWriter& operator=(const NcWriter&) = delete;

    const std::string& Path() const { return path_; }
    // Throws UnableToWrite(Path(), the library's reason) unless status is NC_NOERR.
    void Check(int status) const;

    int DefineDim(const char* name, std::size_t length);
    // A variable over `dims`, compressed (shuffle, deflate 1: level 4 took
    // twice the time for files 3 % smaller) when it has
    // more than one dimension and `compressed` is true, then chunked as
    // `chunks` (empty: the default).
    int DefineVar(const char* name, nc_type type, const std::vector<int>& dims,
                  const std::vector<std::size_t>& chunks = {}, bool compressed = true);
    void PutText(int varid, const char* name, const std::string& value);  // NC_GLOBAL for the file
    void PutDouble(int varid, const char* name, double value);
    // The value of the cells never written (the variable's own type).
    void DefineFill(int varid, float value);
    void DefineFill(int varid, double value);
    void EndDefinitions();
    // All of a variable's values, or the block of `count` from `start`.
    void PutValues(int varid, const int* values);
    void PutValues(int varid, const float* values);
    void PutValues(int varid, const double* values);
    void PutBlock(int varid, const std::size_t* start, const std::size_t* count, const int* values);
    void PutBlock(int varid, const std::size_t* start, const std::size_t* count, const float* values);
    void PutBlock(int varid, const std::size_t* start, const std::size_t* count, const double* values);
    void Close();

private:
    const NetcdfCalls& nc_;
    int id_ = -1;
    std::string path_;
};

// The attributes of a latitude or longitude coordinate variable.
void DescribeLatitude(NcWriter& nc, int varid);
void DescribeLongitude(NcWriter& nc, int varid);
// Degrees of the grid's latitudes 31..80 and longitudes -25..35.
std::vector<double> GridLatitudes();
std::vector<double> GridLongitudes();

}  // namespace cie
