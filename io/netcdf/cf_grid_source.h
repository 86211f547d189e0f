// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Daily doses read from CF-1.x NetCDF files: one file or several (one per
// year, ...) on one regular latitude/longitude grid, read a block of days
// or one cell's days at a time, never a whole variable.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "io/netcdf/cf_time.h"

namespace cie {

// Longitudes are brought west to east with the first in [-180, 180): a
// global grid of a 0..360 file is turned to start at -180 (or the first
// longitude past it); a grid that is not global and crosses the antimeridian
// (170..190 E of a 0..360 file) keeps its cells in one piece and runs past 180.
struct CfGrid {
    std::vector<double> Latitudes;   // ascending, south to north, degrees north
    std::vector<double> Longitudes;  // ascending, west to east, in [-180, 180) but for the case above, degrees east
    std::size_t Cells() const { return Latitudes.size() * Longitudes.size(); }
};

struct CfSourceDescription {
    std::vector<std::string> Files;  // in time order
    std::string Variable;            // the dose variable's name
    std::string Units;               // its units as the (first) file has them
    double ToKilojoules = 1.0;       // factor from the file's units to kJ/m2
    CfCalendar Calendar = CfCalendar::Standard;
    std::string CalendarName;  // as the (first) file spells it; empty when it has no calendar attribute
    CfGrid Grid;
    std::vector<CfDate> Days;  // one per time step over all files, strictly increasing
    std::string Title;         // global attribute "title" of the first file if any (else empty)
};

// What is missing or wrong in which file; the text ends with no period.
class CfSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// netcdf-c is not thread-safe: a source serialises its own calls with a
// mutex of its own, so one source may be read from several threads. Two
// sources, or a source and a NetCDF writer, must not call into netcdf-c at
// the same time: whoever uses both on several threads serialises them.
class CfGridSource {
public:
    // Opens one file or several (one per year, etc.; given in any order,
    // sorted by their first day), all on the same grid with the same
    // variable, units (as a factor to kJ/m2) and calendar. `variable` empty:
    // the one variable over (time, lat, lon), in any order of the three, whose
    // units are a dose: kJ m-2 (factor 1), J m-2 or W s m-2 (factor 0.001),
    // in the usual spellings ("kJ/m2", "kJ m**-2", "kJ.m-2", "J/m^2",
    // "W.s.m-2", ...). Each file is looked at and closed again; reads open
    // the file they need, and the last one stays open until another is needed.
    // Throws CfSourceError naming the file and what is missing or wrong.
    static CfGridSource Open(std::vector<std::string> files, std::string_view variable = {});

    const CfSourceDescription& Description() const;

    // Doses in kJ/m2 of days [firstDay, firstDay + count) (indexes into
    // Description().Days) at every cell, laid out [day][lonIndex][latIndex]
    // (latitude fastest), indexes of the ascending Grid. A missing dose
    // (_FillValue, missing_value, outside valid_range/valid_min/valid_max,
    // NaN, or <= 0 after conversion) is 0. Packed data (scale_factor,
    // add_offset) is unpacked. With time the variable's first dimension,
    // the days are read a chunk of the file at a time (a day when it is not
    // chunked), and the source keeps that one block of the file (in floats,
    // and in doubles too for values a float cannot hold) for the next read;
    // in any other order, one read of all the days per file they touch.
    // Throws std::out_of_range when the days run past Days or `out` does not
    // hold count * Cells() floats; CfSourceError when a file cannot be read.
    void ReadDays(std::size_t firstDay, std::size_t count, std::span<float> out) const;
    // The same for the latitudes [firstLat, firstLat + lats) alone (indexes
    // of Grid.Latitudes): out[(day * longitudes + lon) * lats + lat - firstLat],
    // `out` holding count * longitudes * lats floats. Reads only those rows.
    void ReadDays(std::size_t firstDay, std::size_t count, std::size_t firstLat, std::size_t lats,
                  std::span<float> out) const;
    // The same laid out as a file usually holds them, latitude by latitude:
    // out[(day * lats + lat - firstLat) * longitudes + lon]. Nothing is
    // turned over: each row is copied, so this is the cheaper read when the
    // caller's cells may come in any order.
    void ReadRows(std::size_t firstDay, std::size_t count, std::size_t firstLat, std::size_t lats,
                  std::span<float> out) const;

    // The same at one cell: out[i] is day firstDay + i (`out` holds `count`).
    void ReadCell(std::size_t latIndex, std::size_t lonIndex, std::size_t firstDay, std::size_t count,
                  std::span<float> out) const;

    ~CfGridSource();
    CfGridSource(CfGridSource&&) noexcept;
    CfGridSource& operator=(CfGridSource&&) noexcept;

    struct State;

private:
    explicit CfGridSource(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace cie
