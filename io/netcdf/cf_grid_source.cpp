// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/netcdf/cf_grid_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <type_traits>

#include "io/netcdf/cf_dose_units.h"
#include "io/netcdf/netcdf_library.h"
#include "text/platform_error.h"

namespace cie {

namespace {

constexpr const char* kDoseUnits = "kJ m-2, J m-2 or W s m-2";

CfSourceError Fail(const std::string& path, const std::string& what) { return CfSourceError(path + ": " + what); }

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A file open for reading, closed on every way out.
class NcFile {
public:
    NcFile(const NetcdfCalls& nc, const std::string& path) : nc_(nc) {
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) throw Fail(path, "no such file");
            throw Fail(path, std::string("unable to open: ") + std::strerror(errno));
        }
        if (S_ISDIR(info.st_mode)) throw Fail(path, "a folder, not a NetCDF file");
        const int status = nc_.Open(path.c_str(), NC_NOWRITE, &id_);
        if (status == NC_ENOTNC) throw Fail(path, "not a NetCDF file");
        if (status != NC_NOERR) throw Fail(path, std::string("unable to open: ") + nc_.StrError(status));
    }
    ~NcFile() { nc_.Close(id_); }
    NcFile(const NcFile&) = delete;
    NcFile& operator=(const NcFile&) = delete;
    int Id() const { return id_; }

private:
    const NetcdfCalls& nc_;
    int id_ = -1;
};

std::optional<std::string> AttText(const NetcdfCalls& nc, int ncid, int varid, const char* name) {
    nc_type type = NC_NAT;
    std::size_t length = 0;
    if (nc.InqAtt(ncid, varid, name, &type, &length) != NC_NOERR || type != NC_CHAR) return std::nullopt;
    std::string text(length, '\0');
    if (length > 0 && nc.GetAttText(ncid, varid, name, text.data()) != NC_NOERR) return std::nullopt;
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
    return text;
}

bool IsNumeric(nc_type type) {
    switch (type) {
        case NC_BYTE:
        case NC_UBYTE:
        case NC_SHORT:
        case NC_USHORT:
        case NC_INT:
        case NC_UINT:
        case NC_INT64:
        case NC_UINT64:
        case NC_FLOAT:
        case NC_DOUBLE: return true;
        default: return false;
    }
}

std::vector<double> AttDoubles(const NetcdfCalls& nc, int ncid, int varid, const char* name) {
    nc_type type = NC_NAT;
    std::size_t length = 0;
    if (nc.InqAtt(ncid, varid, name, &type, &length) != NC_NOERR || !IsNumeric(type) || length == 0) return {};
    std::vector<double> values(length);
    if (nc.GetAttDouble(ncid, varid, name, values.data()) != NC_NOERR) return {};
    return values;
}

// The fill value netcdf-c gives a variable (its _FillValue or the type's
// default), as a double; nullopt when the variable has no fill.
std::optional<double> FillValue(const NetcdfCalls& nc, int ncid, int varid, nc_type type) {
    int noFill = 0;
    alignas(8) unsigned char buffer[16]{};
    if (nc.InqVarFill(ncid, varid, &noFill, buffer) != NC_NOERR || noFill) return std::nullopt;
    auto as = [&buffer]<typename T>(T) {
        T value;
        std::memcpy(&value, buffer, sizeof value);
        return static_cast<double>(value);
    };
    switch (type) {
        case NC_BYTE: return as(static_cast<signed char>(0));
        case NC_UBYTE: return as(static_cast<unsigned char>(0));
        case NC_SHORT: return as(static_cast<short>(0));
        case NC_USHORT: return as(static_cast<unsigned short>(0));
        case NC_INT: return as(0);
        case NC_UINT: return as(0u);
        case NC_INT64: return as(static_cast<long long>(0));
        case NC_UINT64: return as(static_cast<unsigned long long>(0));
        case NC_FLOAT: return as(0.0f);
        case NC_DOUBLE: return as(0.0);
        default: return std::nullopt;
    }
}

struct NcVariable {
    int Id = -1;
    std::string Name;
    nc_type Type = NC_NAT;
    std::vector<int> Dims;
};

struct NcDimension {
    std::string Name;
    std::size_t Length = 0;
};

// The rules that make a stored value a dose in kJ/m2 or a missing one (0).
struct Decoding {
    std::optional<double> Fill;
    std::vector<double> MissingValues;
    double ValidMin = -std::numeric_limits<double>::infinity();
    double ValidMax = std::numeric_limits<double>::infinity();
    double Scale = 1.0;   // scale_factor
    double Offset = 0.0;  // add_offset
    double ToKilojoules = 1.0;

    float Dose(double stored) const {
        if (std::isnan(stored) || (Fill && stored == *Fill) || stored < ValidMin || stored > ValidMax) return 0.0f;
        for (double missing : MissingValues)
            if (stored == missing) return 0.0f;
        const double dose = (stored * Scale + Offset) * ToKilojoules;
        return dose > 0.0 && dose <= std::numeric_limits<float>::max() ? static_cast<float>(dose) : 0.0f;
    }
};

// One file of the source: where its days sit and how its variable is laid out.
struct SourceFile {
    std::string Path;
    int VarId = -1;
    int TimeAxis = 0, LatAxis = 1, LonAxis = 2;  // positions of the dimensions in the variable's
    std::vector<std::size_t> LatIndex;           // the file's latitude index of each ascending one
    std::vector<std::size_t> LonIndex;           // the file's longitude index of each ascending one
    std::size_t FirstDay = 0;                    // of the whole source
    std::size_t DayCount = 0;
    Decoding Decode;
    bool ReadFloats = false;    // stored values a float holds exactly (float, 8 and 16 bit integers): read as floats
    std::size_t TimeChunk = 1;  // days in one chunk of the variable (1 when it is not chunked)
    bool PlainChunks = false;   // chunked with no filter (compression, shuffle, checksum): read past the chunk cache
};

// What one file says, before the files are put together.
struct Inspected {
    SourceFile File;
    std::string Variable, Units, CalendarName, Title;
    CfCalendar Calendar = CfCalendar::Standard;
    CfGrid Grid;
    std::vector<CfDate> Days;
    std::int64_t FirstDayNumber = 0, LastDayNumber = 0;
};

bool IsOneOf(const std::string& s, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&s](const char* n) { return s == n; });
}

enum class Axis { Time, Latitude, Longitude };

// How strongly a one-dimensional variable says it is the coordinate of
// `axis`: by standard_name, units, axis attribute, then name; 0 not at all.
int CoordinateScore(const NetcdfCalls& nc, int ncid, const NcVariable& v, Axis axis) {
    const std::string standardName = LowerCase(AttText(nc, ncid, v.Id, "standard_name").value_or(""));
    const std::string units = AttText(nc, ncid, v.Id, "units").value_or("");
    const std::string axisName = AttText(nc, ncid, v.Id, "axis").value_or("");
    const std::string name = LowerCase(v.Name);
    switch (axis) {
        case Axis::Time:
            if (standardName == "time") return 4;
            if (units.find(" since ") != std::string::npos) return 3;
            if (axisName == "T" || axisName == "t") return 2;
            return name == "time" ? 1 : 0;
        case Axis::Latitude:
            if (standardName == "latitude") return 4;
            if (IsOneOf(units, {"degrees_north", "degree_north", "degree_N", "degrees_N", "degreeN", "degreesN"}))
                return 3;
            if (axisName == "Y" || axisName == "y") return 2;
            return IsOneOf(name, {"lat", "latitude"}) ? 1 : 0;
        case Axis::Longitude:
            if (standardName == "longitude") return 4;
            if (IsOneOf(units, {"degrees_east", "degree_east", "degree_E", "degrees_E", "degreeE", "degreesE"}))
                return 3;
            if (axisName == "X" || axisName == "x") return 2;
            return IsOneOf(name, {"lon", "longitude"}) ? 1 : 0;
    }
    return 0;
}

const NcVariable* FindCoordinate(const NetcdfCalls& nc, int ncid, const std::vector<NcVariable>& vars,
                                 const std::vector<NcDimension>& dims, Axis axis) {
    const NcVariable* best = nullptr;
    int bestScore = 0;
    for (const NcVariable& v : vars) {
        if (v.Dims.size() != 1 || !IsNumeric(v.Type)) continue;
        // A coordinate variable (named as its dimension) wins a tie.
        const int score =
            2 * CoordinateScore(nc, ncid, v, axis) + (dims[static_cast<std::size_t>(v.Dims[0])].Name == v.Name ? 1 : 0);
        if (score > bestScore && score >= 2) {
            best = &v;
            bestScore = score;
        }
    }
    return best;
}

std::vector<double> ReadCoordinate(const NetcdfCalls& nc, int ncid, const NcVariable& v, std::size_t length,
                                   const std::string& path) {
    std::vector<double> values(length);
    const std::size_t start = 0;
    if (length > 0) {
        const int status = nc.GetVaraDouble(ncid, v.Id, &start, &length, values.data());
        if (status != NC_NOERR) throw Fail(path, "unable to read " + Quoted(v.Name) + ": " + nc.StrError(status));
    }
    return values;
}

// Indexes of `values` in ascending order, checked to be finite, strictly
// monotonic and evenly spaced.
std::vector<std::size_t> AscendingOrder(const std::vector<double>& values, const std::string& what,
                                        const std::string& path) {
    if (values.empty()) throw Fail(path, "no " + what);
    for (double v : values)
        if (!std::isfinite(v)) throw Fail(path, what + " that are not numbers");
    const std::size_t n = values.size();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    if (n == 1) return order;
    // Each step against the first, for a message that points at the place;
    // then each value against the mean step, so small differences never add up.
    const double first = values[1] - values[0];
    const double tolerance = std::max(1e-5, 1e-3 * std::fabs(first));
    for (std::size_t i = 1; i < n; ++i) {
        const double d = values[i] - values[i - 1];
        if (d == 0.0 || (d > 0) != (first > 0)) throw Fail(path, what + " neither rising nor falling throughout");
        if (std::fabs(d - first) > tolerance)
            throw Fail(path, what + " not evenly spaced: " + Number(values[i - 1]) + " to " + Number(values[i]) +
                                 " after a step of " + Number(first));
    }
    const double step = (values[n - 1] - values[0]) / static_cast<double>(n - 1);
    for (std::size_t i = 1; i < n; ++i)
        if (std::fabs(values[i] - (values[0] + static_cast<double>(i) * step)) > tolerance)
            throw Fail(path, what + " not evenly spaced: " + Number(values[i]) + " lies off a step of " + Number(step) +
                                 " from " + Number(values[0]));
    if (step < 0) std::reverse(order.begin(), order.end());
    return order;
}

double WrapLongitude(double lon) { return lon - 360.0 * std::floor((lon + 180.0) / 360.0); }

// The ascending longitudes (see CfGrid) and the file's index of each.
void PlaceLongitudes(const std::vector<double>& values, const std::string& path, std::vector<double>& longitudes,
                     std::vector<std::size_t>& index) {
    std::vector<std::size_t> order = AscendingOrder(values, "longitudes", path);
    const std::size_t n = order.size();
    // Global when one more cell would come back to the first: float
    // coordinates of a fine grid miss 360 by more than their rounding.
    const double step = n > 1 ? (values[order[n - 1]] - values[order[0]]) / static_cast<double>(n - 1) : 0.0;
    const bool global = n > 1 && std::fabs(static_cast<double>(n) * step - 360.0) < 0.5 * step;
    if (global) {
        // Each longitude into [-180, 180), from the westmost of them on.
        std::size_t west = 0;
        for (std::size_t k = 1; k < n; ++k)
            if (WrapLongitude(values[order[k]]) < WrapLongitude(values[order[west]])) west = k;
        std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(west), order.end());
        for (std::size_t k : order) longitudes.push_back(WrapLongitude(values[k]));
    } else {
        // One piece, shifted by whole turns until its first longitude is in [-180, 180).
        const double shift = WrapLongitude(values[order[0]]) - values[order[0]];
        for (std::size_t k : order) longitudes.push_back(values[k] + shift);
    }
    index = std::move(order);
}

std::optional<double> FirstOf(const std::vector<double>& values) {
    if (values.empty()) return std::nullopt;
    return values.front();
}

std::string DimensionsText(const NcVariable& v, const std::vector<NcDimension>& dims) {
    std::string text = "(";
    for (std::size_t i = 0; i < v.Dims.size(); ++i)
        text += (i ? ", " : "") + dims[static_cast<std::size_t>(v.Dims[i])].Name;
    return text + ")";
}

Inspected Inspect(const NetcdfCalls& nc, const std::string& path, std::string_view variable) {
    NcFile file(nc, path);
    const int ncid = file.Id();
    int ndims = 0, nvars = 0, ngatts = 0, unlimited = -1;
    if (const int status = nc.Inq(ncid, &ndims, &nvars, &ngatts, &unlimited); status != NC_NOERR)
        throw Fail(path, std::string("unable to read: ") + nc.StrError(status));
    std::vector<NcDimension> dims(static_cast<std::size_t>(ndims));
    for (int d = 0; d < ndims; ++d) {
        char name[NC_MAX_NAME + 1]{};
        if (nc.InqDim(ncid, d, name, &dims[static_cast<std::size_t>(d)].Length) != NC_NOERR)
            throw Fail(path, "unable to read its dimensions");
        dims[static_cast<std::size_t>(d)].Name = name;
    }
    std::vector<NcVariable> vars;
    for (int v = 0; v < nvars; ++v) {
        char name[NC_MAX_NAME + 1]{};
        int varDims[NC_MAX_VAR_DIMS];
        int count = 0, natts = 0;
        NcVariable var;
        var.Id = v;
        if (nc.InqVar(ncid, v, name, &var.Type, &count, varDims, &natts) != NC_NOERR)
            throw Fail(path, "unable to read its variables");
        var.Name = name;
        var.Dims.assign(varDims, varDims + count);
        vars.push_back(std::move(var));
    }

    const NcVariable* time = FindCoordinate(nc, ncid, vars, dims, Axis::Time);
    if (!time)
        throw Fail(path,
                   "no time coordinate (a variable with standard_name \"time\", units \"... since ...\", "
                   "axis \"T\" or named time)");
    const NcVariable* lat = FindCoordinate(nc, ncid, vars, dims, Axis::Latitude);
    if (!lat)
        throw Fail(path,
                   "no latitude coordinate (a variable with standard_name \"latitude\", units "
                   "degrees_north, axis \"Y\" or named lat or latitude)");
    const NcVariable* lon = FindCoordinate(nc, ncid, vars, dims, Axis::Longitude);
    if (!lon)
        throw Fail(path,
                   "no longitude coordinate (a variable with standard_name \"longitude\", units "
                   "degrees_east, axis \"X\" or named lon or longitude)");
    const int timeDim = time->Dims[0], latDim = lat->Dims[0], lonDim = lon->Dims[0];
    if (timeDim == latDim || timeDim == lonDim || latDim == lonDim)
        throw Fail(path, "time, latitude and longitude coordinates share a dimension");

    // The dose variable: over the three dimensions, with the units of a dose.
    const std::array<int, 3> gridDims{timeDim, latDim, lonDim};
    auto overGrid = [&gridDims](const NcVariable& v) {
        return v.Dims.size() == 3 && std::is_permutation(v.Dims.begin(), v.Dims.end(), gridDims.begin());
    };
    const NcVariable* dose = nullptr;
    std::string units;
    std::optional<double> factor;
    if (!variable.empty()) {
        for (const NcVariable& v : vars)
            if (v.Name == variable) dose = &v;
        if (!dose) throw Fail(path, "no variable " + Quoted(variable));
        if (!overGrid(*dose) || !IsNumeric(dose->Type))
            throw Fail(path, "variable " + Quoted(variable) + " " + DimensionsText(*dose, dims) +
                                 " is not a number over time, latitude and longitude " + "(" +
                                 dims[static_cast<std::size_t>(timeDim)].Name + ", " +
                                 dims[static_cast<std::size_t>(latDim)].Name + ", " +
                                 dims[static_cast<std::size_t>(lonDim)].Name + ")");
        const std::optional<std::string> u = AttText(nc, ncid, dose->Id, "units");
        if (!u) throw Fail(path, "variable " + Quoted(variable) + " has no units; a dose is in " + kDoseUnits);
        units = *u;
        factor = DoseUnitsToKilojoules(units);
        if (!factor)
            throw Fail(path, "units " + Quoted(units) + " of variable " + Quoted(variable) + " are not a dose (" +
                                 kDoseUnits + ")");
    } else {
        std::vector<const NcVariable*> doses;
        std::string others;
        for (const NcVariable& v : vars) {
            if (!overGrid(v) || !IsNumeric(v.Type)) continue;
            const std::optional<std::string> u = AttText(nc, ncid, v.Id, "units");
            if (u && DoseUnitsToKilojoules(*u)) {
                doses.push_back(&v);
            } else {
                others += (others.empty() ? "" : ", ") + Quoted(v.Name) + " in " + (u ? Quoted(*u) : "no units");
            }
        }
        if (doses.empty())
            throw Fail(path, "no dose variable: no variable over time, latitude and longitude has units " +
                                 std::string(kDoseUnits) + (others.empty() ? "" : " (found " + others + ")"));
        if (doses.size() > 1) {
            std::string names;
            for (const NcVariable* v : doses) names += (names.empty() ? "" : ", ") + v->Name;
            throw Fail(path, "several dose variables (" + names + "): choose one with --var");
        }
        dose = doses.front();
        units = *AttText(nc, ncid, dose->Id, "units");
        factor = DoseUnitsToKilojoules(units);
    }

    Inspected out;
    out.Variable = dose->Name;
    out.Units = units;
    out.Title = AttText(nc, ncid, NC_GLOBAL, "title").value_or("");
    SourceFile& f = out.File;
    f.Path = path;
    f.VarId = dose->Id;
    for (int axis = 0; axis < 3; ++axis) {
        const int d = dose->Dims[static_cast<std::size_t>(axis)];
        (d == timeDim ? f.TimeAxis : d == latDim ? f.LatAxis : f.LonAxis) = axis;
    }
    Decoding& decode = f.Decode;
    decode.ToKilojoules = *factor;
    decode.Fill = FillValue(nc, ncid, dose->Id, dose->Type);
    decode.MissingValues = AttDoubles(nc, ncid, dose->Id, "missing_value");
    if (const std::vector<double> range = AttDoubles(nc, ncid, dose->Id, "valid_range"); range.size() >= 2) {
        decode.ValidMin = range[0];
        decode.ValidMax = range[1];
    }
    if (const auto v = FirstOf(AttDoubles(nc, ncid, dose->Id, "valid_min"))) decode.ValidMin = *v;
    if (const auto v = FirstOf(AttDoubles(nc, ncid, dose->Id, "valid_max"))) decode.ValidMax = *v;
    if (dose->Type == NC_FLOAT) {
        // Stored floats meet attributes written as doubles (1e20) at float precision.
        auto toFloat = [](double v) { return std::isfinite(v) ? static_cast<double>(static_cast<float>(v)) : v; };
        if (decode.Fill) decode.Fill = toFloat(*decode.Fill);
        for (double& v : decode.MissingValues) v = toFloat(v);
        decode.ValidMin = toFloat(decode.ValidMin);
        decode.ValidMax = toFloat(decode.ValidMax);
    }
    std::array<std::size_t, 3> chunk{};
    int storage = NC_CONTIGUOUS;
    if (nc.InqVarChunking(ncid, dose->Id, &storage, chunk.data()) == NC_NOERR && storage == NC_CHUNKED) {
        f.TimeChunk = std::max<std::size_t>(1, chunk[static_cast<std::size_t>(f.TimeAxis)]);
        int shuffle = 1, deflate = 1, level = 0, fletcher32 = 1;
        std::size_t filters = 1;
        f.PlainChunks = nc.InqVarDeflate(ncid, dose->Id, &shuffle, &deflate, &level) == NC_NOERR && !shuffle &&
                        !deflate && nc.InqVarFletcher32(ncid, dose->Id, &fletcher32) == NC_NOERR && !fletcher32 &&
                        nc.InqVarFilterIds(ncid, dose->Id, &filters, nullptr) == NC_NOERR && filters == 0;
    }
    f.ReadFloats = dose->Type == NC_FLOAT || dose->Type == NC_SHORT || dose->Type == NC_USHORT ||
                   dose->Type == NC_BYTE || dose->Type == NC_UBYTE;
    decode.Scale = FirstOf(AttDoubles(nc, ncid, dose->Id, "scale_factor")).value_or(1.0);
    decode.Offset = FirstOf(AttDoubles(nc, ncid, dose->Id, "add_offset")).value_or(0.0);

    // The grid, ascending.
    const std::vector<double> lats =
        ReadCoordinate(nc, ncid, *lat, dims[static_cast<std::size_t>(latDim)].Length, path);
    f.LatIndex = AscendingOrder(lats, "latitudes", path);
    for (std::size_t k : f.LatIndex) {
        if (lats[k] < -90.0 || lats[k] > 90.0) throw Fail(path, "latitude " + Number(lats[k]) + " beyond the poles");
        out.Grid.Latitudes.push_back(lats[k]);
    }
    PlaceLongitudes(ReadCoordinate(nc, ncid, *lon, dims[static_cast<std::size_t>(lonDim)].Length, path), path,
                    out.Grid.Longitudes, f.LonIndex);

    // The days.
    const std::optional<std::string> timeUnits = AttText(nc, ncid, time->Id, "units");
    if (!timeUnits) throw Fail(path, "time coordinate " + Quoted(time->Name) + " has no units");
    const std::optional<std::string> calendarName = AttText(nc, ncid, time->Id, "calendar");
    out.CalendarName = calendarName.value_or("");
    const std::optional<CfCalendar> calendar = ParseCfCalendar(out.CalendarName);
    if (!calendar) throw Fail(path, "unknown calendar " + Quoted(out.CalendarName) + " of the time coordinate");
    out.Calendar = *calendar;
    const std::vector<double> times =
        ReadCoordinate(nc, ncid, *time, dims[static_cast<std::size_t>(timeDim)].Length, path);
    if (times.empty()) throw Fail(path, "no time steps");
    try {
        const CfTimeAxis axis(*timeUnits, *calendar);
        out.Days.reserve(times.size());
        for (double t : times) {
            const CfDate day = axis.DayOf(t);
            const std::int64_t number = CfDayNumber(*calendar, day);
            if (!out.Days.empty() && number <= out.LastDayNumber)
                throw Fail(path, number == out.LastDayNumber
                                     ? "two time steps on " + FormatCfDate(day) + " (one a day is read)"
                                     : "dates not increasing: " + FormatCfDate(day) + " follows " +
                                           FormatCfDate(out.Days.back()));
            if (out.Days.empty()) out.FirstDayNumber = number;
            out.LastDayNumber = number;
            out.Days.push_back(day);
        }
    } catch (const CfTimeError& e) {
        throw Fail(path, e.what());
    }
    f.DayCount = out.Days.size();
    return out;
}

bool SameAxis(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-5) return false;
    return true;
}

// Strides of the variable's three dimensions in a block of `count`.
std::array<std::size_t, 3> Strides(const std::size_t* count) { return {count[1] * count[2], count[2], 1}; }

// Doses of `n` stored values into `out` (which may be `stored` itself) by the
// rules of Decoding::Dose. Without missing values to compare with, the loop
// has no branch and vectorises; floats already in kJ/m2 whose limits a float
// holds take the compares in float, four values at a time.
template <typename Stored>
void DecodeRun(const Decoding& rules, const Stored* stored, std::size_t n, float* out) {
    if (!rules.MissingValues.empty()) {
        for (std::size_t k = 0; k < n; ++k) out[k] = rules.Dose(static_cast<double>(stored[k]));
        return;
    }
    // No _FillValue: NaN, which no value equals.
    const double fill = rules.Fill.value_or(std::numeric_limits<double>::quiet_NaN());
    const double lo = rules.ValidMin, hi = rules.ValidMax;
    const double scale = rules.Scale, offset = rules.Offset, toKj = rules.ToKilojoules;
    auto heldByFloat = [](double v) { return std::isnan(v) || static_cast<double>(static_cast<float>(v)) == v; };
    if (std::is_same_v<Stored, float> && scale == 1.0 && offset == 0.0 && toKj == 1.0 && heldByFloat(fill) &&
        heldByFloat(lo) && heldByFloat(hi)) {
        const float fillF = static_cast<float>(fill), loF = static_cast<float>(lo), hiF = static_cast<float>(hi);
        constexpr float kMax = std::numeric_limits<float>::max();
        for (std::size_t k = 0; k < n; ++k) {
            const float v = static_cast<float>(stored[k]);
            // NaN fails every compare, so it is missing too; so is an infinite dose.
            const bool valid = (v >= loF) & (v <= hiF) & (v != fillF) & (v > 0.0f) & (v <= kMax);
            out[k] = valid ? v : 0.0f;
        }
        return;
    }
    constexpr double kMax = std::numeric_limits<float>::max();
    for (std::size_t k = 0; k < n; ++k) {
        const double v = static_cast<double>(stored[k]);
        const double dose = (v * scale + offset) * toKj;
        const bool valid = (v >= lo) & (v <= hi) & (v != fill) & (dose > 0.0) & (dose <= kMax);
        out[k] = valid ? static_cast<float>(dose) : 0.0f;
    }
}

// One day of doses into `row` ([lonIndex][latIndex] of the ascending grid).
// `latOffset` and `lonOffset` are where each ascending index sits in the
// day's values. The file's order is usually longitude fastest: the day is
// turned over in tiles of kTile x kTile cells, whose rows and columns stay in
// the first-level cache, not a whole column at a time. Latitudes rise or
// fall evenly through the file, so a column is read by one step.
// Kept out of line: inlined into ReadDays its loop ran short of registers.
[[gnu::noinline]] void PlaceDay(const float* doses, const std::vector<std::size_t>& latOffset,
                                const std::vector<std::size_t>& lonOffset, float* row) {
    constexpr std::size_t kTile = 32;
    const std::size_t nLat = latOffset.size(), nLon = lonOffset.size();
    const std::ptrdiff_t step = nLat > 1 ? static_cast<std::ptrdiff_t>(latOffset[1] - latOffset[0]) : 0;
    for (std::size_t j0 = 0; j0 < nLon; j0 += kTile) {
        const std::size_t j1 = std::min(nLon, j0 + kTile);
        for (std::size_t i0 = 0; i0 < nLat; i0 += kTile) {
            const std::size_t i1 = std::min(nLat, i0 + kTile);
            for (std::size_t j = j0; j < j1; ++j) {
                const float* from = doses + lonOffset[j] + latOffset[i0];
                float* out = row + j * nLat;
                for (std::size_t i = i0; i < i1; ++i, from += step) out[i] = *from;
            }
        }
    }
}

// A run of longitudes that lie together in the file: Length of them from
// the ascending index Out, the first at offset From of the file's row.
struct LonRun {
    std::size_t Out = 0, From = 0, Length = 0;
};

// The runs of `lonOffset` (offsets of the ascending longitudes in a row of
// the file): one for a row stored west to east, two for one turned to
// start at -180, a longitude each when latitude is the faster dimension.
std::vector<LonRun> LonRuns(const std::vector<std::size_t>& lonOffset) {
    std::vector<LonRun> runs;
    for (std::size_t j = 0; j < lonOffset.size(); ++j) {
        if (!runs.empty() && runs.back().From + runs.back().Length == lonOffset[j])
            ++runs.back().Length;
        else
            runs.push_back({j, lonOffset[j], 1});
    }
    return runs;
}

// One day of doses into `rows` ([latIndex][lonIndex] of the ascending grid,
// longitudes fastest): each row copied from the file's in its runs, no
// turning over.
void PlaceRows(const float* doses, const std::vector<std::size_t>& latOffset, const std::vector<LonRun>& runs,
               std::size_t nLon, float* rows) {
    for (std::size_t i = 0; i < latOffset.size(); ++i) {
        const float* from = doses + latOffset[i];
        float* out = rows + i * nLon;
        for (const LonRun& run : runs) std::copy_n(from + run.From, run.Length, out + run.Out);
    }
}

}  // namespace

struct CfGridSource::State {
    const NetcdfCalls* Nc = nullptr;
    CfSourceDescription Description;
    std::vector<SourceFile> Files;

    // netcdf-c holds global state: every call of this source goes through
    // the mutex. The file read last stays open for the next read.
    mutable std::mutex Mutex;
    mutable int OpenId = -1;
    mutable std::size_t OpenFile = 0;
    // The last ReadDays' block (its doses, and its stored values when they
    // are read as doubles): the next block of the same size reuses its pages
    // instead of faulting in new ones.
    mutable std::vector<float> Floats;
    mutable std::vector<double> Doubles;

    ~State() {
        if (OpenId >= 0) Nc->Close(OpenId);
    }

    // The netcdf-c id of file `k`, opened when it is not the one open.
    int Acquire(std::size_t k) const {
        if (OpenId >= 0 && OpenFile == k) return OpenId;
        if (OpenId >= 0) Nc->Close(OpenId);
        OpenId = -1;
        int id = -1;
        const int status = Nc->Open(Files[k].Path.c_str(), NC_NOWRITE, &id);
        if (status != NC_NOERR) throw Fail(Files[k].Path, std::string("unable to open: ") + Nc->StrError(status));
        OpenId = id;
        OpenFile = k;
        // Chunks stored as they are need no cache: without one, HDF5 reads
        // just the values asked for straight into our block (one cell's days
        // are then 4 bytes a day, not the day's whole chunk). Speed only: a
        // refusal leaves the default cache, which reads the same values.
        if (Files[k].PlainChunks) Nc->SetVarChunkCache(id, Files[k].VarId, 0, 0, 0.75f);
        return id;
    }

    void Read(std::size_t k, const std::size_t* start, const std::size_t* count, double* values) const {
        Check(k, Nc->GetVaraDouble(Acquire(k), Files[k].VarId, start, count, values));
    }
    void Read(std::size_t k, const std::size_t* start, const std::size_t* count, float* values) const {
        Check(k, Nc->GetVaraFloat(Acquire(k), Files[k].VarId, start, count, values));
    }
    void Check(std::size_t k, int status) const {
        if (status != NC_NOERR)
            throw Fail(Files[k].Path, "unable to read " + Quoted(Description.Variable) + ": " + Nc->StrError(status));
    }

    // ReadDays and ReadRows: the days' rows placed by longitude (`rowsOuter`
    // false, the cells a column at a time) or by latitude.
    void ReadBlock(std::size_t firstDay, std::size_t count, std::size_t firstLat, std::size_t lats,
                   std::span<float> out, bool rowsOuter) const;

    void CheckDays(std::size_t firstDay, std::size_t count) const {
        if (firstDay > Description.Days.size() || count > Description.Days.size() - firstDay)
            throw std::out_of_range("days " + std::to_string(firstDay) + "+" + std::to_string(count) +
                                    " beyond the source's " + std::to_string(Description.Days.size()));
    }
};

CfGridSource::CfGridSource(std::unique_ptr<State> state) : state_(std::move(state)) {}
CfGridSource::~CfGridSource() = default;
CfGridSource::CfGridSource(CfGridSource&&) noexcept = default;
CfGridSource& CfGridSource::operator=(CfGridSource&&) noexcept = default;

CfGridSource CfGridSource::Open(std::vector<std::string> files, std::string_view variable) {
    if (files.empty()) throw CfSourceError("no NetCDF file given");
    const NetcdfCalls* nc = nullptr;
    try {
        nc = &Netcdf();
    } catch (const PlatformError& e) {
        throw CfSourceError(e.what());
    }
    std::vector<Inspected> inspected;
    for (const std::string& path : files) {
        inspected.push_back(Inspect(*nc, path, variable));
        const Inspected& first = inspected.front();
        const Inspected& now = inspected.back();
        const std::string against = " of " + first.File.Path;
        if (now.Variable != first.Variable)
            throw Fail(path,
                       "dose variable " + Quoted(now.Variable) + " differs from " + Quoted(first.Variable) + against);
        if (now.File.Decode.ToKilojoules != first.File.Decode.ToKilojoules)
            throw Fail(path, "units " + Quoted(now.Units) + " differ from " + Quoted(first.Units) + against);
        if (now.Calendar != first.Calendar)
            throw Fail(
                path, "calendar " + Quoted(now.CalendarName) + " differs from " + Quoted(first.CalendarName) + against);
        if (!SameAxis(now.Grid.Latitudes, first.Grid.Latitudes))
            throw Fail(path, "latitudes differ from those" + against);
        if (!SameAxis(now.Grid.Longitudes, first.Grid.Longitudes))
            throw Fail(path, "longitudes differ from those" + against);
    }
    std::stable_sort(inspected.begin(), inspected.end(),
                     [](const Inspected& a, const Inspected& b) { return a.FirstDayNumber < b.FirstDayNumber; });
    for (std::size_t k = 1; k < inspected.size(); ++k)
        if (inspected[k].FirstDayNumber <= inspected[k - 1].LastDayNumber)
            throw Fail(inspected[k].File.Path, "dates from " + FormatCfDate(inspected[k].Days.front()) +
                                                   " repeat those of " + inspected[k - 1].File.Path + " (to " +
                                                   FormatCfDate(inspected[k - 1].Days.back()) + ")");

    auto state = std::make_unique<State>();
    state->Nc = nc;
    CfSourceDescription& d = state->Description;
    const Inspected& first = inspected.front();
    d.Variable = first.Variable;
    d.Units = first.Units;
    d.ToKilojoules = first.File.Decode.ToKilojoules;
    d.Calendar = first.Calendar;
    d.CalendarName = first.CalendarName;
    d.Grid = first.Grid;
    d.Title = first.Title;
    for (Inspected& in : inspected) {
        d.Files.push_back(in.File.Path);
        in.File.FirstDay = d.Days.size();
        d.Days.insert(d.Days.end(), in.Days.begin(), in.Days.end());
        state->Files.push_back(std::move(in.File));
    }
    return CfGridSource(std::move(state));
}

const CfSourceDescription& CfGridSource::Description() const { return state_->Description; }

void CfGridSource::ReadDays(std::size_t firstDay, std::size_t count, std::span<float> out) const {
    ReadDays(firstDay, count, 0, state_->Description.Grid.Latitudes.size(), out);
}

void CfGridSource::ReadDays(std::size_t firstDay, std::size_t count, std::size_t firstLat, std::size_t lats,
                            std::span<float> out) const {
    state_->ReadBlock(firstDay, count, firstLat, lats, out, false);
}

void CfGridSource::ReadRows(std::size_t firstDay, std::size_t count, std::size_t firstLat, std::size_t lats,
                            std::span<float> out) const {
    state_->ReadBlock(firstDay, count, firstLat, lats, out, true);
}

void CfGridSource::State::ReadBlock(std::size_t firstDay, std::size_t count, std::size_t firstLat, std::size_t lats,
                                    std::span<float> out, bool rowsOuter) const {
    const State& s = *this;
    s.CheckDays(firstDay, count);
    if (firstLat > s.Description.Grid.Latitudes.size() || lats > s.Description.Grid.Latitudes.size() - firstLat)
        throw std::out_of_range("latitudes " + std::to_string(firstLat) + " + " + std::to_string(lats) +
                                " beyond the grid");
    const std::size_t nLat = lats;
    const std::size_t nLon = s.Description.Grid.Longitudes.size();
    if (out.size() != count * nLat * nLon)
        throw std::out_of_range("room for " + std::to_string(out.size()) + " doses, not " +
                                std::to_string(count * nLat * nLon));
    if (count == 0 || nLat == 0) return;
    std::vector<std::size_t> latOffset(nLat), lonOffset(nLon);
    std::lock_guard lock(s.Mutex);
    for (std::size_t k = 0; k < s.Files.size(); ++k) {
        const SourceFile& f = s.Files[k];
        const std::size_t from = std::max(firstDay, f.FirstDay);
        const std::size_t to = std::min(firstDay + count, f.FirstDay + f.DayCount);
        if (from >= to) continue;
        const std::size_t lastDay = to - f.FirstDay;
        // Time outermost (the usual order): the days read a chunk of the
        // file at a time (a day when it is not chunked), so that the block
        // stays in cache from the read to its placing and each chunk is
        // unpacked once. Any other order: all the days in one read.
        const bool byChunk = f.TimeAxis == 0;
        for (std::size_t day = from - f.FirstDay; day < lastDay;) {
            const std::size_t end = byChunk ? std::min(lastDay, (day / f.TimeChunk + 1) * f.TimeChunk) : lastDay;
            std::size_t start[3], edge[3];
            start[f.TimeAxis] = day;
            edge[f.TimeAxis] = end - day;
            // The band's rows lie together in the file, rising or falling.
            const std::size_t firstRow = std::min(f.LatIndex[firstLat], f.LatIndex[firstLat + nLat - 1]);
            start[f.LatAxis] = firstRow;
            edge[f.LatAxis] = nLat;
            start[f.LonAxis] = 0;
            edge[f.LonAxis] = nLon;
            const std::array<std::size_t, 3> stride = Strides(edge);
            const std::size_t timeStride = stride[static_cast<std::size_t>(f.TimeAxis)];
            const std::size_t latStride = stride[static_cast<std::size_t>(f.LatAxis)];
            const std::size_t lonStride = stride[static_cast<std::size_t>(f.LonAxis)];
            for (std::size_t i = 0; i < nLat; ++i) latOffset[i] = (f.LatIndex[firstLat + i] - firstRow) * latStride;
            for (std::size_t j = 0; j < nLon; ++j) lonOffset[j] = f.LonIndex[j] * lonStride;
            const std::vector<LonRun> runs = rowsOuter ? LonRuns(lonOffset) : std::vector<LonRun>{};
            const std::size_t values = edge[0] * edge[1] * edge[2];
            float* block = out.data() + (f.FirstDay + day - firstDay) * nLon * nLat;
            // Rows stored south to north and west to east, time outermost:
            // the block is already laid out by rows, read straight into `out`.
            bool asStored = rowsOuter && f.TimeAxis == 0 && f.LatAxis == 1 && runs.size() == 1 && runs[0].From == 0;
            for (std::size_t i = 0; asStored && i < nLat; ++i) asStored = latOffset[i] == i * nLon;
            float* floats = block;
            if (!asStored) {
                s.Floats.resize(values);
                floats = s.Floats.data();
            }
            if (f.ReadFloats) {
                s.Read(k, start, edge, floats);
                DecodeRun(f.Decode, floats, values, floats);
            } else {
                s.Doubles.resize(values);
                s.Read(k, start, edge, s.Doubles.data());
                DecodeRun(f.Decode, s.Doubles.data(), values, floats);
            }
            for (std::size_t d = 0; !asStored && d < end - day; ++d) {
                const float* doses = floats + d * timeStride;
                float* into = block + d * nLon * nLat;
                if (rowsOuter)
                    PlaceRows(doses, latOffset, runs, nLon, into);
                else
                    PlaceDay(doses, latOffset, lonOffset, into);
            }
            day = end;
        }
    }
}

void CfGridSource::ReadCell(std::size_t latIndex, std::size_t lonIndex, std::size_t firstDay, std::size_t count,
                            std::span<float> out) const {
    const State& s = *state_;
    s.CheckDays(firstDay, count);
    if (latIndex >= s.Description.Grid.Latitudes.size() || lonIndex >= s.Description.Grid.Longitudes.size())
        throw std::out_of_range("cell " + std::to_string(latIndex) + ", " + std::to_string(lonIndex) +
                                " beyond the grid");
    if (out.size() != count)
        throw std::out_of_range("room for " + std::to_string(out.size()) + " doses, not " + std::to_string(count));
    std::lock_guard lock(s.Mutex);
    std::vector<double> values;
    for (std::size_t k = 0; k < s.Files.size(); ++k) {
        const SourceFile& f = s.Files[k];
        const std::size_t from = std::max(firstDay, f.FirstDay);
        const std::size_t to = std::min(firstDay + count, f.FirstDay + f.DayCount);
        if (from >= to) continue;
        std::size_t start[3], edge[3];
        start[f.TimeAxis] = from - f.FirstDay;
        edge[f.TimeAxis] = to - from;
        start[f.LatAxis] = f.LatIndex[latIndex];
        edge[f.LatAxis] = 1;
        start[f.LonAxis] = f.LonIndex[lonIndex];
        edge[f.LonAxis] = 1;
        values.resize(to - from);
        s.Read(k, start, edge, values.data());
        for (std::size_t i = 0; i < values.size(); ++i) out[from - firstDay + i] = f.Decode.Dose(values[i]);
    }
}

}  // namespace cie
