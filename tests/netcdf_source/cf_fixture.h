// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small CF files of daily doses written with netcdf-c, in the layouts,
// calendars, units and packings the reader meets.
#include <netcdf.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cie::test {

// The dose in kJ/m2 the fixtures hold on day `day` (of all files) at a
// place: distinct at every day and cell of the small grids.
inline double FixtureDose(std::size_t day, double lat, double lon) {
    const double east = lon - 360.0 * std::floor((lon + 180.0) / 360.0);
    return 1.0 + 0.5 * static_cast<double>(day) + 0.01 * (lat + 90.0) + 0.001 * (east + 180.0);
}

struct CfFixture {
    std::vector<double> Lats{40, 41, 42};  // in the file's order
    std::vector<double> Lons{-10, -9, -8, -7};
    bool LonBeforeLat = false;  // (time, lon, lat) instead of (time, lat, lon)
    nc_type CoordType = NC_DOUBLE;
    std::vector<double> Times{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::size_t FirstDay = 0;  // of all files: what FixtureDose is given
    std::string TimeUnits = "days since 2000-01-01";
    std::optional<std::string> Calendar = "standard";
    bool WriteTime = true;
    std::string TimeName = "time", LatName = "lat", LonName = "lon";
    bool CoordAttributes = true;  // standard_name and units on lat and lon
    std::vector<std::pair<std::string, std::string>> LatExtra, LonExtra, TimeExtra;  // more text attributes
    std::string Var = "uv_dose";
    std::optional<std::string> Units = "kJ m-2";
    double ToKilojoules = 1.0;  // what the units mean
    nc_type Type = NC_FLOAT;
    std::optional<double> Scale, Offset, Fill, MissingValue, ValidMin, ValidMax;
    std::vector<double> ValidRange;
    bool DoubleAttributes = false;          // missing_value and valid_* as doubles whatever the variable
    std::vector<std::string> MoreDoseVars;  // other variables over the grid in the same units
    std::optional<std::string> Title;
    int Format = NC_NETCDF4;                           // or 0: classic
    std::optional<std::array<std::size_t, 3>> Chunks;  // of the dose, in its dimensions' order (NetCDF-4 only)
    int Deflate = 0;                                   // level of the dose's compression; 0: none
    // Stored values put in place of the dose: {time, lat, lon} indexes of the file, value.
    std::vector<std::pair<std::array<std::size_t, 3>, double>> Overrides;
};

inline void Check(int status, const char* what) {
    if (status != NC_NOERR) throw std::runtime_error(std::string(what) + ": " + nc_strerror(status));
}

inline void PutText(int ncid, int varid, const std::string& name, const std::string& value) {
    Check(nc_put_att_text(ncid, varid, name.c_str(), value.size(), value.c_str()), "attribute");
}

inline void PutNumber(int ncid, int varid, const char* name, nc_type type, const std::vector<double>& values) {
    Check(nc_put_att_double(ncid, varid, name, type, values.size(), values.data()), name);
}

inline void WriteCfFixture(const CfFixture& f, const std::filesystem::path& path) {
    int ncid = -1;
    Check(nc_create(path.c_str(), f.Format | NC_CLOBBER, &ncid), "create");
    int timeDim, latDim, lonDim;
    Check(nc_def_dim(ncid, f.TimeName.c_str(), f.Times.size(), &timeDim), "dim");
    Check(nc_def_dim(ncid, f.LatName.c_str(), f.Lats.size(), &latDim), "dim");
    Check(nc_def_dim(ncid, f.LonName.c_str(), f.Lons.size(), &lonDim), "dim");
    int timeVar = -1, latVar, lonVar;
    if (f.WriteTime) {
        Check(nc_def_var(ncid, f.TimeName.c_str(), NC_DOUBLE, 1, &timeDim, &timeVar), "var");
        PutText(ncid, timeVar, "units", f.TimeUnits);
        if (f.Calendar) PutText(ncid, timeVar, "calendar", *f.Calendar);
        for (const auto& [name, value] : f.TimeExtra) PutText(ncid, timeVar, name, value);
    }
    Check(nc_def_var(ncid, f.LatName.c_str(), f.CoordType, 1, &latDim, &latVar), "var");
    Check(nc_def_var(ncid, f.LonName.c_str(), f.CoordType, 1, &lonDim, &lonVar), "var");
    if (f.CoordAttributes) {
        PutText(ncid, latVar, "standard_name", "latitude");
        PutText(ncid, latVar, "units", "degrees_north");
        PutText(ncid, lonVar, "standard_name", "longitude");
        PutText(ncid, lonVar, "units", "degrees_east");
    }
    for (const auto& [name, value] : f.LatExtra) PutText(ncid, latVar, name, value);
    for (const auto& [name, value] : f.LonExtra) PutText(ncid, lonVar, name, value);
    const int dims[3] = {timeDim, f.LonBeforeLat ? lonDim : latDim, f.LonBeforeLat ? latDim : lonDim};
    std::vector<int> doseVars;
    std::vector<std::string> names{f.Var};
    names.insert(names.end(), f.MoreDoseVars.begin(), f.MoreDoseVars.end());
    for (const std::string& name : names) {
        int var;
        Check(nc_def_var(ncid, name.c_str(), f.Type, 3, dims, &var), "var");
        if (f.Chunks) Check(nc_def_var_chunking(ncid, var, NC_CHUNKED, f.Chunks->data()), "chunking");
        if (f.Deflate > 0) Check(nc_def_var_deflate(ncid, var, 0, 1, f.Deflate), "deflate");
        if (f.Units) PutText(ncid, var, "units", *f.Units);
        if (f.Scale) PutNumber(ncid, var, "scale_factor", NC_DOUBLE, {*f.Scale});
        if (f.Offset) PutNumber(ncid, var, "add_offset", NC_DOUBLE, {*f.Offset});
        if (f.Fill) PutNumber(ncid, var, "_FillValue", f.Type, {*f.Fill});
        const nc_type attributeType = f.DoubleAttributes ? NC_DOUBLE : f.Type;
        if (f.MissingValue) PutNumber(ncid, var, "missing_value", attributeType, {*f.MissingValue});
        if (f.ValidMin) PutNumber(ncid, var, "valid_min", attributeType, {*f.ValidMin});
        if (f.ValidMax) PutNumber(ncid, var, "valid_max", attributeType, {*f.ValidMax});
        if (!f.ValidRange.empty()) PutNumber(ncid, var, "valid_range", attributeType, f.ValidRange);
        doseVars.push_back(var);
    }
    if (f.Title) PutText(ncid, NC_GLOBAL, "title", *f.Title);
    Check(nc_enddef(ncid), "enddef");
    if (f.WriteTime) Check(nc_put_var_double(ncid, timeVar, f.Times.data()), "put");
    Check(nc_put_var_double(ncid, latVar, f.Lats.data()), "put");
    Check(nc_put_var_double(ncid, lonVar, f.Lons.data()), "put");

    const std::size_t nt = f.Times.size(), nlat = f.Lats.size(), nlon = f.Lons.size();
    std::vector<double> values(nt * nlat * nlon);
    const bool integral = f.Type == NC_SHORT || f.Type == NC_INT || f.Type == NC_BYTE;
    auto at = [&](std::size_t t, std::size_t a, std::size_t o) -> double& {
        return f.LonBeforeLat ? values[(t * nlon + o) * nlat + a] : values[(t * nlat + a) * nlon + o];
    };
    for (std::size_t t = 0; t < nt; ++t)
        for (std::size_t a = 0; a < nlat; ++a)
            for (std::size_t o = 0; o < nlon; ++o) {
                const double dose = FixtureDose(f.FirstDay + t, f.Lats[a], f.Lons[o]) / f.ToKilojoules;
                const double stored = (dose - f.Offset.value_or(0.0)) / f.Scale.value_or(1.0);
                at(t, a, o) = integral ? std::round(stored) : stored;
            }
    for (const auto& [where, value] : f.Overrides) at(where[0], where[1], where[2]) = value;
    for (int var : doseVars) Check(nc_put_var_double(ncid, var, values.data()), "put");
    Check(nc_close(ncid), "close");
}

}  // namespace cie::test
