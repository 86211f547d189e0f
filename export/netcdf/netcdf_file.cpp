// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/netcdf/netcdf_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "engine/year_grid.h"
#include "io/write_error.h"
#include "text/platform_error.h"

namespace cie {

namespace {

// Why a file cannot be created at `path`, as the system tells it: netcdf-c
// gives "Permission denied" for any failed create, a vanished folder or a
// full disk included. 0 when the system can create it (and so the library's
// own reason stands).
int CreateError(const std::string& path) {
    // O_EXCL and O_NOFOLLOW make the probe create a new file or fail, so the unlink below removes
    // only what the probe itself made.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(path.c_str());
    return 0;
}

}  // namespace

// `tempPath` is where the file is created, `path` only what the errors name. When creation fails
// the system's reason is preferred; if the probe finds none, Check throws with the library's.
NcWriter::NcWriter(const std::string& tempPath, std::string path) : nc_(Netcdf()), path_(std::move(path)) {
    // NC_NOCLOBBER: the library creates the file as new, never following a
    // link under its name.
    const int status = nc_.Create(tempPath.c_str(), NC_NETCDF4 | NC_NOCLOBBER, &id_);
    if (status == NC_NOERR) return;
    id_ = -1;
    if (const int error = CreateError(tempPath)) throw WriteError(path_, error);
    Check(status);
}

// An id still set means Close() was not reached, often because an exception is under way. The
// status is dropped, as a destructor must not throw.
NcWriter::~NcWriter() {
    if (id_ >= 0) nc_.Close(id_);
}

void NcWriter::Check(int status) const {
    if (status != NC_NOERR) throw UnableToWrite(path_, nc_.StrError(status));
}

int NcWriter::DefineDim(const char* name, std::size_t length) {
    int dim = -1;
    Check(nc_.DefDim(id_, name, length, &dim));
    return dim;
}

int NcWriter::DefineVar(const char* name, nc_type type, const std::vector<int>& dims,
                        const std::vector<std::size_t>& chunks, bool compressed) {
    int var = -1;
    Check(nc_.DefVar(id_, name, type, static_cast<int>(dims.size()), dims.data(), &var));
    // Scalars and variables of one dimension, such as the coordinates, stay uncompressed. The
    // three ones are shuffle on, deflate on and level 1.
    if (compressed && dims.size() > 1) Check(nc_.DefVarDeflate(id_, var, 1, 1, 1));
    // The library reads one length per dimension from the bare pointer, so `chunks` must be as
    // long as `dims`.
    if (!chunks.empty()) Check(nc_.DefVarChunking(id_, var, NC_CHUNKED, chunks.data()));
    return var;
}

void NcWriter::PutText(int varid, const char* name, const std::string& value) {
    // The length is passed along, so the terminating zero does not become part of the attribute.
    Check(nc_.PutAttText(id_, varid, name, value.size(), value.c_str()));
}

void NcWriter::PutDouble(int varid, const char* name, double value) {
    Check(nc_.PutAttDouble(id_, varid, name, NC_DOUBLE, 1, &value));
}

// The library takes the value through an untyped pointer and reads it as the variable's type, so
// the overload must match that type: a float given for a double variable would be read past its
// end. The fill has to be set before EndDefinitions.
void NcWriter::DefineFill(int varid, float value) { Check(nc_.DefVarFill(id_, varid, NC_FILL, &value)); }

void NcWriter::DefineFill(int varid, double value) { Check(nc_.DefVarFill(id_, varid, NC_FILL, &value)); }

void NcWriter::EndDefinitions() { Check(nc_.EndDef(id_)); }

void NcWriter::PutValues(int varid, const int* values) { Check(nc_.PutVarInt(id_, varid, values)); }

void NcWriter::PutValues(int varid, const float* values) { Check(nc_.PutVarFloat(id_, varid, values)); }

void NcWriter::PutValues(int varid, const double* values) { Check(nc_.PutVarDouble(id_, varid, values)); }

// The values are read as one contiguous run, the last dimension varying fastest; `start` and
// `count` need an entry per dimension.
void NcWriter::PutBlock(int varid, const std::size_t* start, const std::size_t* count, const int* values) {
    Check(nc_.PutVaraInt(id_, varid, start, count, values));
}

void NcWriter::PutBlock(int varid, const std::size_t* start, const std::size_t* count, const float* values) {
    Check(nc_.PutVaraFloat(id_, varid, start, count, values));
}

void NcWriter::PutBlock(int varid, const std::size_t* start, const std::size_t* count, const double* values) {
    Check(nc_.PutVaraDouble(id_, varid, start, count, values));
}

// The id is given up before the status is checked, so that when closing fails and Check throws,
// the destructor does not close the same id again.
void NcWriter::Close() {
    const int id = std::exchange(id_, -1);
    Check(nc_.Close(id));
}

void DescribeLatitude(NcWriter& nc, int varid) {
    nc.PutText(varid, "standard_name", "latitude");
    nc.PutText(varid, "long_name", "latitude");
    nc.PutText(varid, "units", "degrees_north");
    nc.PutText(varid, "axis", "Y");
}

void DescribeLongitude(NcWriter& nc, int varid) {
    nc.PutText(varid, "standard_name", "longitude");
    nc.PutText(varid, "long_name", "longitude");
    nc.PutText(varid, "units", "degrees_east");
    nc.PutText(varid, "axis", "X");
}

// Both ends are included, 31 to 80 giving 50 values, in the ascending order the data's rows
// follow.
std::vector<double> GridLatitudes() {
    std::vector<double> lats;
    for (int lat = kFirstLat; lat <= kLastLat; ++lat) lats.push_back(lat);
    return lats;
}

std::vector<double> GridLongitudes() {
    std::vector<double> lons;
    for (int lon = kFirstLon; lon <= kLastLon; ++lon) lons.push_back(lon);
    return lons;
}

}  // namespace cie
