#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole-grid statistics, a region's statistics and daily doses, and the
trends of `cie`, computed with xarray on a Dask cluster from CF NetCDF files
of daily doses (one, or many joined along time), such as `cie to-netcdf`
writes, on the year files' grid or on any other regular latitude/longitude
grid. It writes the same files as the `cie` subcommands of the same names.

    cie_dask.py [--scheduler ADDRESS | --workers N] [--var NAME] INPUT.nc [INPUT.nc ...] COMMAND ...

    COMMAND:  grid-stats OUT.nc                   (the year files' grid only)
              region-stats OUT.csv --region S..N,W..E
              region-daily OUT.csv --region S..N,W..E
              trend OUT.csv [--lat N --lon E | --region S..N,W..E]

The inputs are read as `cie --data` reads them. An INPUT may be a quoted
pattern ('uv_*.nc'); several files are one data set (one a year, ...) with
the same variable, units, calendar and grid, and days that never repeat.
A file may be laid out as its writer liked: dimensions (time, lat, lon) in
any order, latitudes rising or falling, longitudes -180..180 or 0..360,
coordinates known by standard_name, units, axis or name; the dose is the one
variable over them in kJ m-2, J m-2 or W s m-2 ("kJ/m2", "J m**-2",
"W.s.m-2" ...) or the one --var names, stored as numbers of any type,
packed or not (scale_factor, add_offset). A dose is missing where it is
NaN, _FillValue, missing_value, outside valid_range/valid_min/valid_max (of
the stored values), or <= 0 once unpacked. A source that is no grid ends
the run with a message saying what is missing (exit 1), before any worker
starts.

On the year files' 1-degree grid of 31..80 N, 25 W..35 E, --lat and --lon
are whole degrees, and time may be in any CF calendar (standard, gregorian,
proleptic_gregorian, julian, noleap/365_day, all_leap/366_day, 360_day). As
in cie, a step's date in its calendar is that date of the year files'
layout, whose analyses count the Gregorian calendar's days: a noleap year
lacks 29 February and a 360-day year every 31st (missing days); 29 February
of a common year and 30 February count only in grid-stats, as the
statistics table counts them.

On any other grid (cie's "NetCDF data instead of year files") grid-stats is
refused (exit 1); the others run as cie runs them there. Longitudes run west
to east as cie brings them (a global grid from -180 on, any other in one
piece, shifted by whole turns). --lat and --lon are decimal degrees, the
cell whose centre is nearest (the southern or western of two equally near);
--region's cells are those whose centres lie in the whole-degree box, edges
included, weighted by cos(latitude); a point or box beyond the outer edges
of the cells, or a box without a centre, is refused in cie's words (exit
2). The days are those of the file's calendar: a month of a noleap or
360_day year has its calendar's days, every day of each year of the span
is one (a day no step holds has no value at any cell), and region-daily
writes a row for each.

The span of years is that of the files' time axis. Only doses > 0 count.
grid-stats keeps the rules of the window's statistics table (an average
monthly sum is divided by the years whose day 1 of the month held a dose,
the annual sum by every year of the span); region-stats, region-daily and
trend follow cie's climatological rules (see "the analyses" below) and write
cie's CSV dialect: a "# ..." line, ";" between fields, month 0 for the year.
On another grid their files are cie's byte for byte: the sums run in cie's
order and the t quantiles and number texts are cie's.
"""
import argparse
import datetime
import calendar
import decimal
import glob
import math
import os
import re
import shutil
import sys
import tempfile
import warnings

import dask.array
import numpy as np
import xarray as xr
import netCDF4
import cftime
from dask.distributed import Client, LocalCluster
from scipy import stats as scistats

FIRST_LAT, LAST_LAT, FIRST_LON, LAST_LON = 31, 80, -25, 35
PER_DECADE = 10.0


# ---- arguments -------------------------------------------------------------

def parse_region(text):
    """S..N,W..E in whole degrees; checked against the grid once the sources are read."""
    m = re.fullmatch(r"(-?\d+)\.\.(-?\d+),(-?\d+)\.\.(-?\d+)", text)
    if not m:
        raise argparse.ArgumentTypeError(f"--region takes S..N,W..E in whole degrees, such as 45..55,5..15, not '{text}'")
    return tuple(map(int, m.groups())) + (text,)


def year_grid_region(region):
    s, n, w, e, text = region
    for lat in (s, n):
        if not FIRST_LAT <= lat <= LAST_LAT:
            raise PlaceError(f"--region {text}: latitude {lat} is outside {FIRST_LAT}..{LAST_LAT}")
    for lon in (w, e):
        if not FIRST_LON <= lon <= LAST_LON:
            raise PlaceError(f"--region {text}: longitude {lon} is outside {FIRST_LON}..{LAST_LON}")
    if s > n or w > e:
        raise PlaceError(f"--region {text}: give the south and west edges first")
    return s, n, w, e


def year_grid_cell(lat, lon):
    try:
        lat, lon = int(lat), int(lon)
    except ValueError:
        raise PlaceError(f"--lat {lat} --lon {lon}: the year files' grid takes whole degrees") from None
    if not (FIRST_LAT <= lat <= LAST_LAT and FIRST_LON <= lon <= LAST_LON):
        raise PlaceError(f"--lat {lat} --lon {lon} is outside the grid")
    return lat, lon


def parse_arguments(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    where = p.add_mutually_exclusive_group()
    where.add_argument("--scheduler", help="address of a running Dask scheduler, such as tcp://host:8786")
    where.add_argument("--workers", type=int, default=4, help="workers of a local cluster (default 4)")
    p.add_argument("inputs", nargs="+", metavar="INPUT.nc")
    p.add_argument("command", choices=["grid-stats", "region-stats", "region-daily", "trend"])
    p.add_argument("out", metavar="OUT")
    p.add_argument("--region", type=parse_region)
    p.add_argument("--lat", help="degrees north (whole degrees on the year files' grid)")
    p.add_argument("--lon", help="degrees east, west negative")
    p.add_argument("--var", metavar="NAME", help="the dose variable (default: the one in kJ m-2, J m-2 or W s m-2)")
    # The inputs and the command share the positional words: split them here.
    # A value may start with "-" (--region -30..30,..., --lon -5), as cie takes it.
    words = []
    for a in argv:
        if words and words[-1] in ("--region", "--lat", "--lon"):
            words[-1] += "=" + a
        else:
            words.append(a)
    try:
        at = next(i for i, a in enumerate(words) if a in ("grid-stats", "region-stats", "region-daily", "trend"))
    except StopIteration:
        p.error("give a COMMAND: grid-stats, region-stats, region-daily or trend")
    args = p.parse_args(words)
    args.inputs = []
    before = iter(words[:at])
    for word in before:
        if word in ("--scheduler", "--workers", "--var"):
            next(before, None)  # its value
        elif not word.startswith("--"):
            if not word.lower().endswith(".nc"):
                p.error(f"{word} is no NetCDF file (INPUT.nc, .nc in any case)")
            # A pattern the shell left alone (quoted, as cie --data takes
            # it) names the files it matches.
            names = [word]
            if glob.has_magic(word) and not os.path.exists(word):
                names = sorted(glob.glob(word))
                if not names:
                    p.error(f"{word}: no file matches")
            # The workers open the files, each in a folder of its own: the
            # names they get are absolute.
            args.inputs += [os.path.abspath(n) for n in names]
    if not args.inputs:
        p.error("give at least one INPUT.nc")
    if args.command.startswith("region") and args.region is None:
        p.error(f"{args.command} needs --region S..N,W..E")
    if (args.lat is None) != (args.lon is None):
        p.error("give both --lat and --lon for a cell")
    return args


# ---- the sources -------------------------------------------------------------
# A source is one CF file of daily doses or several (one a year, ...), read
# by the rules of cie --data: the dose the one variable over (time,
# latitude, longitude) in any order whose units are a dose, or the one
# --var names; coordinates known by standard_name, units, axis or name;
# latitudes rising or falling, longitudes -180..180 or 0..360; time in any
# CF calendar; missing where NaN, _FillValue, missing_value, outside
# valid_range/valid_min/valid_max (compared with the stored values) or <= 0
# once unpacked and converted. open_doses (the year files' grid) and
# open_other_grid bring every source to one shape, (time, lat, lon) in 64
# bits on every day of whole years (Gregorian ones, or the file's own
# calendar's on another grid), so the figures below never see how a file
# was written.


class SourceError(Exception):
    """A file that is no grid of daily doses; the message says what it lacks."""


class PlaceError(Exception):
    """A point or a region the grid does not hold, in cie's words."""


DOSE_UNITS = "kJ m-2, J m-2 or W s m-2"


def dose_factor(units):
    """kJ m-2 per unit of `units` ("kJ m-2", "kJ/m2", "kJ m**-2", "J/m^2",
    "W.s.m-2", "J m²" ...: factors apart by blanks, "." or "*", a "/"
    dividing the factor after it), or None for units of no energy per area."""
    powers = {"J": 0, "W": 0, "s": 0, "m": 0}
    to_joules, divide, any_factor = 1.0, False, False
    for m in re.finditer(r"[ .]|\u00b7|\*(?!\*)|/|([A-Za-z]+)(?:\*\*|\^)?(\u00b2|[-+]?\d+)?|.", str(units),
                         flags=re.S):
        text, symbol, power = m.group(0), m.group(1), m.group(2)
        if symbol is None:
            if text == "/":
                if divide:
                    return None
                divide = True
            elif text not in (" ", ".", "*", "\u00b7"):
                return None
            continue
        power = 2 if power == "\u00b2" else int(power) if power else 1
        if divide:
            power = -power
        divide, any_factor = False, True
        if symbol == "kJ":
            to_joules *= 1000.0 if power == 1 else 0.0
            symbol = "J"
        if symbol not in powers:
            return None
        powers[symbol] += power
    if not any_factor or divide or powers["m"] != -2:
        return None
    energy = (powers["J"], powers["W"], powers["s"]) in ((1, 0, 0), (0, 1, 1))
    return to_joules / 1000.0 if energy and to_joules != 0.0 else None


def text_attr(var, name):
    """A text attribute without its trailing blanks and NULs, or None."""
    try:
        value = var.getncattr(name)
    except AttributeError:
        return None
    if not isinstance(value, str):
        return None
    return value.rstrip(" \0")


def number_attr(var, name):
    """A numeric attribute's values as doubles ([] when none)."""
    try:
        value = np.atleast_1d(var.getncattr(name))
    except AttributeError:
        return []
    if value.dtype.kind not in "iuf" or value.size == 0:
        return []
    return [float(x) for x in value]


LAT_UNITS = ("degrees_north", "degree_north", "degree_N", "degrees_N", "degreeN", "degreesN")
LON_UNITS = ("degrees_east", "degree_east", "degree_E", "degrees_E", "degreeE", "degreesE")
AXES = {  # axis: (standard_name, units, axis attribute, names, what a missing one is)
    "time": ("time", None, "T", ("time",),
             'a variable with standard_name "time", units "... since ...", axis "T" or named time'),
    "latitude": ("latitude", LAT_UNITS, "Y", ("lat", "latitude"),
                 'a variable with standard_name "latitude", units degrees_north, axis "Y" or named lat or latitude'),
    "longitude": ("longitude", LON_UNITS, "X", ("lon", "longitude"),
                  'a variable with standard_name "longitude", units degrees_east, axis "X" or named lon or '
                  "longitude"),
}


def numeric(var):
    """Numbers, not text: a string variable's dtype is str itself."""
    return getattr(var.dtype, "kind", None) in ("i", "u", "f")


def raw_values(var):
    """A coordinate's stored values as doubles, neither masked nor scaled."""
    var.set_auto_maskandscale(False)
    return np.asarray(var[:], dtype="f8")


def coordinate_score(var, axis):
    """How strongly a 1-D variable says it is `axis`'s coordinate, by
    standard_name, units, axis attribute, then name; 0 not at all."""
    standard, units, letter, names, _ = AXES[axis]
    units_attr = text_attr(var, "units") or ""
    if (text_attr(var, "standard_name") or "").lower() == standard:
        return 4
    if (" since " in units_attr) if units is None else (units_attr in units):
        return 3
    if (text_attr(var, "axis") or "") in (letter, letter.lower()):
        return 2
    return 1 if var.name.lower() in names else 0


def find_coordinate(nc, axis, path):
    best, best_score = None, 0
    for var in nc.variables.values():
        if len(var.dimensions) != 1 or not numeric(var):
            continue
        # A coordinate variable (named as its dimension) wins a tie.
        score = 2 * coordinate_score(var, axis) + (var.dimensions[0] == var.name)
        if score > best_score and score >= 2:
            best, best_score = var, score
    if best is None:
        raise SourceError(f"{path}: no {axis} coordinate ({AXES[axis][4]})")
    return best


def ascending_order(values, what, path):
    """Indexes of `values` in ascending order, checked to be finite,
    strictly monotonic and evenly spaced."""
    if len(values) == 0:
        raise SourceError(f"{path}: no {what}")
    if not np.isfinite(values).all():
        raise SourceError(f"{path}: {what} that are not numbers")
    order = np.arange(len(values))
    if len(values) == 1:
        return order
    first = values[1] - values[0]
    tolerance = max(1e-5, 1e-3 * abs(first))
    for i in range(1, len(values)):
        d = values[i] - values[i - 1]
        if d == 0 or (d > 0) != (first > 0):
            raise SourceError(f"{path}: {what} neither rising nor falling throughout")
        if abs(d - first) > tolerance:
            raise SourceError(f"{path}: {what} not evenly spaced: {values[i - 1]:.10g} to {values[i]:.10g} "
                              f"after a step of {first:.10g}")
    step = (values[-1] - values[0]) / (len(values) - 1)
    off = np.flatnonzero(np.abs(values - (values[0] + np.arange(len(values)) * step)) > tolerance)
    if len(off):
        raise SourceError(f"{path}: {what} not evenly spaced: {values[off[0]]:.10g} lies off a step of {step:.10g} "
                          f"from {values[0]:.10g}")
    return order[::-1] if step < 0 else order


def wrap_longitude(lon):
    return lon - 360.0 * np.floor((lon + 180.0) / 360.0)


def place_longitudes(values, path):
    """The ascending longitudes, the first in [-180, 180), and the file's
    index of each: a global grid turned to start in the west, any other
    kept in one piece and shifted by whole turns."""
    order = ascending_order(values, "longitudes", path)
    n = len(order)
    step = (values[order[-1]] - values[order[0]]) / (n - 1) if n > 1 else 0.0
    if n > 1 and abs(n * step - 360.0) < 0.5 * step:
        west = int(np.argmin(wrap_longitude(values[order])))
        order = np.roll(order, -west)
        return wrap_longitude(values[order]), order
    return values[order] + (wrap_longitude(values[order[0]]) - values[order[0]]), order


CALENDARS = {"": "standard", "standard": "standard", "gregorian": "standard",
             "proleptic_gregorian": "proleptic_gregorian", "noleap": "noleap", "365_day": "noleap",
             "all_leap": "all_leap", "366_day": "all_leap", "360_day": "360_day", "julian": "julian"}


TIME_UNITS = {"days", "day", "d", "hours", "hour", "hr", "hrs", "h", "minutes", "minute", "min", "mins", "seconds",
              "second", "sec", "secs", "s"}


def day_text(date):
    return "%04d-%02d-%02d" % date


def dates_of(time, path):
    """(calendar as named, calendar, [(year, month, day)]) of the time
    steps, each rounded down to its day, checked to rise by at least a day a
    step."""
    units = text_attr(time, "units")
    if units is None:
        raise SourceError(f"{path}: time coordinate \"{time.name}\" has no units")
    name = text_attr(time, "calendar") or ""
    kind = CALENDARS.get(name.lower())
    if kind is None:
        raise SourceError(f"{path}: unknown calendar \"{name}\" of the time coordinate")
    values = raw_values(time)
    if not np.isfinite(values).all():
        raise SourceError(f"{path}: a time value is not a number")
    if len(values) == 0:
        raise SourceError(f"{path}: no time steps")
    # cie's words for the unit; cftime would take months and years too.
    words = str(units).split()
    if not words or words[0].lower() not in TIME_UNITS:
        raise SourceError(f"{path}: time units \"{units}\" are not days, hours, minutes or seconds since a date")
    if len(words) < 3 or words[1].lower() != "since":
        raise SourceError(f"{path}: time units \"{units}\" have no \"since\" and reference date")
    try:
        stamps = np.atleast_1d(cftime.num2date(values, units, calendar=kind, only_use_cftime_datetimes=True))
    except (ValueError, TypeError, OverflowError) as e:
        raise SourceError(f"{path}: time units \"{units}\" cannot be read ({e})") from None
    dates = [(d.year, d.month, d.day) for d in stamps]
    for before, now in zip(dates, dates[1:]):
        if now <= before:
            raise SourceError(f"{path}: two time steps on {day_text(now)} (one a day is read)" if now == before else
                              f"{path}: dates not increasing: {day_text(now)} follows {day_text(before)}")
    reference = re.search(r"since\s+(-?\d+)-(\d+)-(\d+)", units)
    reference = tuple(map(int, reference.groups())) if reference else None
    for what, date in (("reference date", reference), ("time value", dates[0])):
        if kind == "standard" and date is not None and date < (1582, 10, 15):
            raise SourceError(f"{path}: {what} {day_text(date)} lies before 1582-10-15: the standard calendar's "
                              "earlier days are Julian ones, which are not read")
    if not 1 <= dates[0][0] <= dates[-1][0] <= 9999:
        raise SourceError(f"{path}: dates from {day_text(dates[0])} to {day_text(dates[-1])}; the Dask path reads "
                          "years 1..9999")
    return name, kind, dates


def inspect(path, name):
    """What one file holds: its dose variable, decoding, grid and days."""
    if not os.path.exists(path):
        raise SourceError(f"{path}: no such file")
    if os.path.isdir(path):
        raise SourceError(f"{path}: a folder, not a NetCDF file")
    try:
        nc = netCDF4.Dataset(path)
    except OSError as e:
        unknown = getattr(e, "errno", None) == -51  # NC_ENOTNC
        raise SourceError(f"{path}: " + ("not a NetCDF file" if unknown else f"unable to open: {e}")) from None
    with nc:
        time, lat, lon = (find_coordinate(nc, axis, path) for axis in ("time", "latitude", "longitude"))
        grid_dims = (time.dimensions[0], lat.dimensions[0], lon.dimensions[0])
        if len(set(grid_dims)) < 3:
            raise SourceError(f"{path}: time, latitude and longitude coordinates share a dimension")

        def over_grid(v):
            return sorted(v.dimensions) == sorted(grid_dims) and numeric(v)
        if name:
            if name not in nc.variables:
                raise SourceError(f"{path}: no variable \"{name}\"")
            dose = nc[name]
            if not over_grid(dose):
                raise SourceError(f"{path}: variable \"{name}\" ({', '.join(dose.dimensions)}) is not a number over "
                                  f"time, latitude and longitude ({', '.join(grid_dims)})")
            units = text_attr(dose, "units")
            if units is None:
                raise SourceError(f"{path}: variable \"{name}\" has no units; a dose is in {DOSE_UNITS}")
            if dose_factor(units) is None:
                raise SourceError(f"{path}: units \"{units}\" of variable \"{name}\" are not a dose ({DOSE_UNITS})")
        else:
            doses, others = [], []
            for v in nc.variables.values():
                if not over_grid(v):
                    continue
                u = text_attr(v, "units")
                if u is not None and dose_factor(u) is not None:
                    doses.append(v)
                else:
                    others.append(f"\"{v.name}\" in " + (f"\"{u}\"" if u is not None else "no units"))
            if not doses:
                raise SourceError(f"{path}: no dose variable: no variable over time, latitude and longitude has "
                                  f"units {DOSE_UNITS}" + (f" (found {', '.join(others)})" if others else ""))
            if len(doses) > 1:
                raise SourceError(f"{path}: several dose variables ({', '.join(v.name for v in doses)}): "
                                  "choose one with --var")
            dose = doses[0]
            units = text_attr(dose, "units")
        stored = dose.dtype
        fill = number_attr(dose, "_FillValue")
        fill = fill[0] if fill else float(netCDF4.default_fillvals[stored.str[1:]])
        low, high = -np.inf, np.inf
        valid_range = number_attr(dose, "valid_range")
        if len(valid_range) >= 2:
            low, high = valid_range[:2]
        low = (number_attr(dose, "valid_min") or [low])[0]
        high = (number_attr(dose, "valid_max") or [high])[0]
        missing = number_attr(dose, "missing_value")
        if stored == np.float32:
            # Stored floats meet attributes written as doubles (1e20) at float precision.
            fill, low, high = (float(np.float32(x)) if np.isfinite(x) else x for x in (fill, low, high))
            missing = [float(np.float32(x)) for x in missing]
        lats = raw_values(lat)
        lat_index = ascending_order(lats, "latitudes", path)
        beyond = [x for x in lats if not -90 <= x <= 90]
        if beyond:
            raise SourceError(f"{path}: latitude {beyond[0]:.10g} beyond the poles")
        lons, lon_index = place_longitudes(raw_values(lon), path)
        calendar_name, kind, dates = dates_of(time, path)
        return {"path": path, "variable": dose.name, "units": units, "factor": dose_factor(units),
                "dims": grid_dims, "calendar": kind, "calendar_name": calendar_name,
                "lats": lats[lat_index], "lat_index": lat_index, "lons": lons, "lon_index": lon_index,
                "dates": dates, "fill": fill, "missing": missing, "low": low, "high": high,
                "scale": (number_attr(dose, "scale_factor") or [1.0])[0],
                "offset": (number_attr(dose, "add_offset") or [0.0])[0]}


def check_together(files):
    """Several files are one data set: the same variable, units, calendar
    and grid, and days that never repeat. Sorted by their first day."""
    first = files[0]
    against = f" of {first['path']}"
    for f in files[1:]:
        path = f["path"]
        if f["variable"] != first["variable"]:
            raise SourceError(f"{path}: dose variable \"{f['variable']}\" differs from "
                              f"\"{first['variable']}\"{against}")
        if f["factor"] != first["factor"]:
            raise SourceError(f"{path}: units \"{f['units']}\" differ from \"{first['units']}\"{against}")
        if f["calendar"] != first["calendar"]:
            raise SourceError(f"{path}: calendar \"{f['calendar_name']}\" differs from "
                              f"\"{first['calendar_name']}\"{against}")
        for axis in ("lats", "lons"):
            if len(f[axis]) != len(first[axis]) or (np.abs(f[axis] - first[axis]) > 1e-5).any():
                raise SourceError(f"{path}: {'latitudes' if axis == 'lats' else 'longitudes'} differ from "
                                  f"those{against}")
    files = sorted(files, key=lambda f: f["dates"][0])
    for before, now in zip(files, files[1:]):
        if now["dates"][0] <= before["dates"][-1]:
            raise SourceError(f"{now['path']}: dates from {day_text(now['dates'][0])} repeat those of "
                              f"{before['path']} (to {day_text(before['dates'][-1])})")
    return files


def extent(values):
    return f"{len(values)} from {values[0]:g} to {values[-1]:g}" if len(values) else "none"


def on_year_grid(f):
    """Whole degrees 31..80 N, 25 W..35 E: the year files' grid, read as cie
    reads it there; any other grid is one of its own."""
    def whole_degrees(values, first, last):
        return len(values) == last - first + 1 and (np.abs(values - np.arange(first, last + 1)) <= 1e-6).all()
    return whole_degrees(f["lats"], FIRST_LAT, LAST_LAT) and whole_degrees(f["lons"], FIRST_LON, LAST_LON)


def other_grid_refusal(f, command):
    return (f"{f['path']}: its grid (latitudes: {extent(f['lats'])}; longitudes: {extent(f['lons'])}) is not the "
            f"year files' grid of whole degrees {FIRST_LAT}..{LAST_LAT} N and {FIRST_LON}..{LAST_LON} E, the only "
            f"grid {command} reads; on another grid the Dask path runs trend, region-stats and region-daily")


def open_other_grid(files):
    """(doses, calendar) of a data set on a grid of its own, as cie reads it
    there: the doses as open_doses' (time, lat, lon) on the ascending grid,
    on every day of the file's own calendar from the first day's year to the
    last's (a day no step holds is missing at every cell): a noleap year has
    365 days, a 360-day year twelve months of 30."""
    kind = files[0]["calendar"]
    dates = [d for f in files for d in f["dates"]]
    first, last = dates[0][0], dates[-1][0]
    every = [(y, m, d) for y in range(first, last + 1) for m in range(1, 13)
             for d in range(1, cf_days_in_month(kind, y, m) + 1)]
    index = {day: i for i, day in enumerate(every)}
    parts = [read_doses(f) for f in files]
    v = parts[0] if len(parts) == 1 else xr.concat(parts, dim="time")
    v = v.assign_coords(time=np.array([index[d] for d in dates]), lat=files[0]["lats"], lon=files[0]["lons"])
    if len(dates) != len(every):
        v = v.reindex(time=np.arange(len(every)), fill_value=np.nan)
    years, months, days = (np.array(x) for x in zip(*every))
    return v, Calendar(years, months, days, kind)


# ---- places on a grid of its own ---------------------------------------------
# As cie reads --lat/--lon and --region on a data set of another grid: the
# grid's extent is the outer edges of its cells, half a spacing beyond the
# first and last centres; a point is the nearest centre (the southern or
# western of two equally near); a region's cells are those whose centres lie
# in the box, edges included, longitude by longitude, latitude fastest.


def axis_edges(centres):
    if len(centres) == 1:
        return centres[0], centres[0]
    return centres[0] - (centres[1] - centres[0]) / 2, centres[-1] + (centres[-1] - centres[-2]) / 2


def grid_edges(lats, lons):
    """(south, north, west, east)"""
    return axis_edges(lats) + axis_edges(lons)


def on_grid_longitude(edges, lon):
    """`lon` as the grid's longitudes run: moved by a turn when that brings it in."""
    for turned in (lon, lon + 360.0, lon - 360.0):
        if edges[2] <= turned <= edges[3]:
            return turned
    return lon


def nearest_index(centres, degrees):
    """The first of the nearest: the lower of two equally near."""
    return int(np.argmin(np.abs(np.asarray(centres) - degrees)))


def degrees_of(option, text, example):
    # A decimal number as C++'s from_chars reads one: no sign but "-", no blanks.
    if not re.fullmatch(r"-?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?", text or "") or not math.isfinite(float(text)):
        raise PlaceError(f"{option} wants degrees{example}, got '{text}'")
    return float(text)


def check_within(option, text, what, value, low, high):
    if value < low or value > high:
        raise PlaceError(f"{option} {text}: {what} {text} is outside the grid's {number(low)}..{number(high)}")


def other_grid_cell(lat, lon, lats, lons):
    """The indexes of the cell nearest to --lat/--lon."""
    edges = grid_edges(lats, lons)
    y = degrees_of("--lat", lat, " north, such as 48 or 47.25")
    x = on_grid_longitude(edges, degrees_of("--lon", lon, " east, west negative, such as -5 or 10.75"))
    check_within("--lat", lat, "latitude", y, edges[0], edges[1])
    check_within("--lon", lon, "longitude", x, edges[2], edges[3])
    return nearest_index(lats, y), nearest_index(lons, x)


def region_cells(lats, lons, region):
    """[(lat index, lon index, weight)] of the cells whose centres lie in `region`, in cie's order."""
    s, n, w, e = region
    return [(i, j, math.cos(lats[i] * math.pi / 180.0)) for j in range(len(lons)) if w <= lons[j] <= e
            for i in range(len(lats)) if s <= lats[i] <= n]


def other_grid_region(region, lats, lons):
    """--region on the grid: its longitudes as the grid's run."""
    s, n, w, e, text = region
    shown = f"--region {text}: "
    edges = grid_edges(lats, lons)
    for lat in (s, n):
        if lat < edges[0] or lat > edges[1]:
            raise PlaceError(f"{shown}latitude {lat} is outside the grid's {number(edges[0])}..{number(edges[1])}")
    turned = []
    for lon in (w, e):
        x = on_grid_longitude(edges, lon)
        if x < edges[2] or x > edges[3]:
            raise PlaceError(f"{shown}longitude {lon} is outside the grid's {number(edges[2])}..{number(edges[3])}")
        turned.append(int(x))
    w, e = turned
    if s > n:
        raise PlaceError(f"{shown}the south edge {s} lies north of the north edge {n}")
    if w > e:
        raise PlaceError(f"{shown}the west edge {w} lies east of the east edge {e}")
    if not region_cells(lats, lons, (s, n, w, e)):
        raise PlaceError(f"{shown}no cell of the grid has its centre in the region")
    return s, n, w, e


def in_order(a, dim, at):
    """a.isel({dim: at}) by slices: `at` of a falling or 0..360 axis is one
    or two runs of neighbours, and Dask cuts an array taken by a list of
    places into a chunk a place."""
    if np.array_equal(at, np.arange(a.sizes[dim])):
        return a
    cuts = np.flatnonzero(np.abs(np.diff(at)) != 1) + 1
    parts = []
    for run in np.split(at, cuts):
        if len(run) > 1 and run[1] < run[0]:
            parts.append(a.isel({dim: slice(run[0], run[-1] - 1 if run[-1] > 0 else None, -1)}))
        else:
            parts.append(a.isel({dim: slice(run[0], run[-1] + 1)}))
    return (parts[0] if len(parts) == 1 else xr.concat(parts, dim=dim)).chunk({dim: -1})


FLOAT_MAX = float(np.finfo(np.float32).max)


def read_doses(f):
    """One file's doses in kJ m-2 as cie holds them (32-bit, then 64 bits),
    (time, lat, lon) ascending, NaN where missing; lazy."""
    ds = xr.open_dataset(f["path"], engine="netcdf4", decode_cf=False, decode_times=False)
    time_dim, lat_dim, lon_dim = f["dims"]
    raw = ds[f["variable"]].transpose(time_dim, lat_dim, lon_dim)
    # Slabs of a year's days, fewer on a large grid.
    days = max(1, min(366, (64 << 20) // (8 * max(len(f["lats"]) * len(f["lons"]), 1))))
    raw = raw.chunk({time_dim: days, lat_dim: -1, lon_dim: -1})
    raw = in_order(in_order(raw, lat_dim, f["lat_index"]), lon_dim, f["lon_index"])
    stored = raw.astype("float64")
    bad = stored.isnull() | (stored == f["fill"]) | (stored < f["low"]) | (stored > f["high"])
    for marker in f["missing"]:
        bad = bad | (stored == marker)
    dose = (stored * f["scale"] + f["offset"]) * f["factor"]
    dose = dose.where(~bad & (dose > 0) & (dose <= FLOAT_MAX)).astype("float32").astype("float64")
    dose = dose.drop_vars(list(dose.coords))
    return dose.rename({time_dim: "time", lat_dim: "lat", lon_dim: "lon"})


def open_doses(files):
    """The doses of `files` (check_together's) on the year files' grid:
    (doses, extra): the doses in 64 bits, (time, lat, lon), NaN where
    there is no valid dose, on every Gregorian day of the years from the
    first day's to the last's (a day no step holds is missing); and the
    steps on days of the file's calendar that the Gregorian one lacks (29
    February of a common year, 30 February), which only the statistics
    table counts, as cie does with their lines (None when there are none).
    A step counts as the Gregorian day of its date: a noleap year lacks 29
    February, a 360-day year every 31st."""
    real_parts, extra_parts, ordinals = [], [], []
    for f in files:
        doses = read_doses(f)
        real = np.array([d <= calendar.monthrange(y, m)[1] for y, m, d in f["dates"]])
        ordinals += [datetime.date(*d).toordinal() for d, ok in zip(f["dates"], real) if ok]
        if real.all():
            real_parts.append(doses)
        else:
            if real.any():
                real_parts.append(doses.isel(time=np.flatnonzero(real)))
            extra_parts.append(doses.isel(time=np.flatnonzero(~real)))
    years = [d[0] for d in files[0]["dates"][:1] + files[-1]["dates"][-1:]]
    first = datetime.date(years[0], 1, 1).toordinal()
    last = datetime.date(years[1], 12, 31).toordinal()
    lat = np.arange(FIRST_LAT, LAST_LAT + 1, dtype="f8")
    lon = np.arange(FIRST_LON, LAST_LON + 1, dtype="f8")
    if real_parts:
        v = real_parts[0] if len(real_parts) == 1 else xr.concat(real_parts, dim="time")
        v = v.assign_coords(time=np.array(ordinals), lat=lat, lon=lon)
        if len(ordinals) != last - first + 1:
            v = v.reindex(time=np.arange(first, last + 1), fill_value=np.nan)
    else:
        v = xr.DataArray(np.full((last - first + 1, len(lat), len(lon)), np.nan), dims=("time", "lat", "lon"),
                         coords={"time": np.arange(first, last + 1), "lat": lat, "lon": lon}).chunk({"time": 366})
    epoch = datetime.date(1970, 1, 1).toordinal()
    v = v.assign_coords(time=(v["time"].values - epoch).astype("datetime64[D]").astype("datetime64[ns]"))
    extra = None
    if extra_parts:
        extra = xr.concat(extra_parts, dim="time") if len(extra_parts) > 1 else extra_parts[0]
        extra = extra.assign_coords(lat=lat, lon=lon)
    return v, extra


# ---- the figures -------------------------------------------------------------

def month_figures(v, extra=None):
    """The record of the statistics for every place of `v` (dims time, ...):
    raw month sums, counts, MonthYears, minima and maxima, and the totals.
    `extra`: doses of February days the Gregorian calendar lacks, which the
    statistics table counts as it counts their lines."""
    valid = v.notnull()
    months = v["time"].dt.month
    first_days = v["time"].dt.day == 1
    f = {
        "month_sum": v.groupby(months).sum("time"),
        "month_count": valid.groupby(months).sum("time"),
        "month_years": valid.where(first_days, False).groupby(months).sum("time"),
        "month_min": v.groupby(months).min("time"),
        "month_max": v.groupby(months).max("time"),
        "total_sum": v.sum("time"),
        "total_count": valid.sum("time"),
        "total_min": v.min("time"),
        "total_max": v.max("time"),
    }
    if extra is None:
        return f
    february = f["month_sum"]["month"] == 2
    for kind, add in (("sum", extra.sum("time")), ("count", extra.notnull().sum("time")),
                      ("min", extra.min("time")), ("max", extra.max("time"))):
        both = {"sum": np.add, "count": np.add, "min": np.fmin, "max": np.fmax}[kind]
        f[f"month_{kind}"] = xr.where(february, both(f[f"month_{kind}"], add), f[f"month_{kind}"])
        f[f"total_{kind}"] = both(f[f"total_{kind}"], add)
    return f


def finish(f, year_count):
    """Sums into averages as the statistics table does, each guarded by its count."""
    count, years = f["month_count"], f["month_years"]
    f["month_avg"] = (f["month_sum"] / count).where(count > 0, 0.0).astype("float32")
    f["month_sum"] = (f["month_sum"] / years).where(years > 0, f["month_sum"])
    f["total_avg"] = (f["total_sum"] / f["total_count"]).where(f["total_count"] > 0, 0.0).astype("float32")
    if year_count > 0:
        f["total_sum"] = f["total_sum"] / year_count
    return f


def year_count(v):
    years = v["time"].dt.year
    return int(years.max()) - int(years.min()) + 1


# ---- the analyses: climatological rules ------------------------------------
# As cie's analyses: a month is complete with at most 10 missing days and no
# run of 5, its sum is the mean of its days with a value times its days; a
# year needs its 12 months; a mean over years needs 80 % of the span's years;
# a day without a dose is 0 (polar night) where that calendar day at that
# cell has no dose in the span's years holding data in that month, or only
# doses whose mean is below 0.05 kJ/m2; a region's day counts when its cells
# with a value cover 80 % of its area.

MAX_MISSING, MAX_RUN = 10, 4
YEAR_SHARE, NIGHT_BELOW, MIN_COVERAGE = 0.8, 0.05, 0.8
DOSE_RESOLUTION = 1e-4  # the files' 4 decimals: sums equal to it are ties
EXACT_KENDALL = 10
Z975 = 1.959963984540054
RULES = ("months with at most 10 missing days and no run of 5 (WMO-No. 1203); means over at least 80 % of the "
         "years; polar night (mean of the other years below 0.05 kJ/m2) as 0; region days with at least 80 % of "
         "the area; trend tests for independent years")


def cf_days_in_month(kind, year, month):
    """The days of a month in a CF calendar, as cie counts them."""
    if kind == "360_day":
        return 30
    if month != 2:
        return calendar.monthrange(2001, month)[1]
    if kind == "noleap":
        return 28
    if kind == "all_leap":
        return 29
    if kind == "julian":
        return 29 if year % 4 == 0 else 28
    return 29 if calendar.isleap(year) else 28


class Calendar:
    """The year, month and day of each time step (every day of the span in
    `kind`'s calendar), and where each lies in a [years, 12, 31] layout."""

    def __init__(self, years, months, days, kind="standard"):
        self.years, self.months, self.days = years, months, days
        self.first, self.last = int(years.min()), int(years.max())
        self.span = self.last - self.first + 1
        self.slot = ((years - self.first) * 12 + months - 1) * 31 + days - 1
        self.month_days = np.array([[cf_days_in_month(kind, y, m) for m in range(1, 13)]
                                    for y in range(self.first, self.last + 1)])
        self.year_days = self.month_days.sum(axis=1)

    @classmethod
    def of_times(cls, times):
        """The Gregorian days of a datetime64 axis (the year files' grid)."""
        t = times.values.astype("datetime64[D]")
        years = t.astype("datetime64[Y]").astype(int) + 1970
        months = (t.astype("datetime64[M]").astype(int) % 12) + 1
        days = (t - t.astype("datetime64[M]")).astype(int) + 1
        return cls(years, months, days)

    def text(self):
        return str(self.first) if self.first == self.last else f"{self.first}-{self.last}"


def witnesses(v, cal):
    """[years, 12]: the year holds a valid dose in that month somewhere in the grid."""
    any_dose = v.notnull().any(("lat", "lon")).compute().values
    w = np.zeros(cal.span * 12, bool)
    np.logical_or.at(w, (cal.years - cal.first) * 12 + cal.months - 1, any_dose)
    return w.reshape(cal.span, 12)


def by_calendar(a, cal, fill):
    """[time, ...] to [years, 12, 31, ...]; `fill` on days the calendar lacks."""
    out = np.full((cal.span * 12 * 31,) + a.shape[1:], fill, a.dtype)
    out[cal.slot] = a
    return out.reshape((cal.span, 12, 31) + a.shape[1:])


def night_of(doses, cal, witness):
    """[12 * 31, ...]: the calendar days that are polar night at each place
    of `doses` [time, ...] (NaN: no valid dose), for a year that itself holds
    data in that month. A place without a single dose in the span has no
    data there, not a night."""
    valid = ~np.isnan(doses)
    md = (cal.months - 1) * 31 + cal.days - 1
    count = np.zeros((12 * 31,) + doses.shape[1:])
    total = np.zeros_like(count)
    np.add.at(count, md, valid)
    np.add.at(total, md, np.where(valid, doses, 0.0))
    with np.errstate(invalid="ignore", divide="ignore"):
        near_zero = (count == 0) | (total / np.maximum(count, 1) < NIGHT_BELOW)
    enough = np.repeat(witness.sum(axis=0) >= 2, 31)  # the year asking needs another
    return near_zero & enough[(slice(None),) + (None,) * (doses.ndim - 1)] & (count.sum(axis=0) > 0)


def day_values(doses, cal, witness):
    """Each day's value at each place of `doses` [time, ...] (NaN: no valid
    dose): the dose, 0 in polar night, NaN where missing."""
    md = (cal.months - 1) * 31 + cal.days - 1
    own = witness[cal.years - cal.first, cal.months - 1][(slice(None),) + (None,) * (doses.ndim - 1)]
    night = night_of(doses, cal, witness)
    return np.where(~np.isnan(doses), doses, np.where(night[md] & own, 0.0, np.nan))


def longest_run(missing):
    run = np.zeros(missing.shape[:2] + missing.shape[3:], int)
    best = run.copy()
    for d in range(missing.shape[2]):
        run = np.where(missing[:, :, d], run + 1, 0)
        best = np.maximum(best, run)
    return best


def months_of(values, cal):
    """Each year's months [years, 12, ...] from day values [time, ...]:
    complete, sum, mean, min, max (NaN where the month has no value). Sums
    run day by day, as cie adds them: the same doubles to the bit."""
    v = by_calendar(values, cal, np.nan)
    dim = cal.month_days[(slice(None), slice(None)) + (None,) * (values.ndim - 1)]
    exists = np.arange(31)[(None, None, slice(None)) + (None,) * (values.ndim - 1)] < dim[:, :, None]
    has = ~np.isnan(v)
    missing = exists & ~has
    n_missing = missing.sum(axis=2)
    total = np.zeros(v.shape[:2] + v.shape[3:])
    for d in range(31):
        total = total + np.where(has[:, :, d], v[:, :, d], 0.0)
    with_value = dim - n_missing
    with np.errstate(invalid="ignore", divide="ignore"):
        mean = np.where(with_value > 0, total / with_value, np.nan)
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", RuntimeWarning)
        low, high = np.nanmin(v, axis=2), np.nanmax(v, axis=2)
    # With every day there the sum is the plain sum, not its mean scaled back.
    return {"complete": (n_missing <= MAX_MISSING) & (longest_run(missing) <= MAX_RUN),
            "sum": np.where(n_missing == 0, total, mean * dim), "mean": mean, "min": low,
            "max": np.maximum(high, 0)}


def years_of(months, cal):
    """Annual figures [years, ...]: the year's 12 complete months."""
    complete = months["complete"].all(axis=1)
    days = cal.year_days[(slice(None),) + (None,) * (months["sum"].ndim - 2)]
    total = np.zeros(months["sum"].shape[:1] + months["sum"].shape[2:])
    for m in range(12):
        total = total + months["sum"][:, m]
    total = np.where(complete, total, np.nan)
    return {"complete": complete, "sum": total, "mean": total / days,
            "min": np.min(months["min"], axis=1), "max": np.max(months["max"], axis=1)}


def normals_of(figures, span):
    """Means over the complete years (axis 0): years, sum, mean, min, max;
    NaN with fewer than 80 % of the span's years."""
    c = figures["complete"]
    n = c.sum(axis=0)
    ok = (n >= math.ceil(YEAR_SHARE * span - 1e-9)) & (n > 0)
    out = {"years": n}
    with np.errstate(invalid="ignore", divide="ignore"):
        for k in ("sum", "mean"):
            total = np.zeros(c.shape[1:])
            for y in range(len(c)):
                total = total + np.where(c[y], figures[k][y], 0.0)
            out[k] = np.where(ok, total / np.maximum(n, 1), np.nan)
        out["min"] = np.where(ok, np.where(c, figures["min"], np.inf).min(axis=0), np.nan)
        out["max"] = np.where(ok, np.where(c, figures["max"], -np.inf).max(axis=0), np.nan)
    return out


def spatial_chunks(v, budget=64 << 20):
    """Blocks of whole series of days, each within `budget` bytes of doubles."""
    cells = max(1, budget // (8 * max(v.sizes["time"], 1)))
    lon = min(v.sizes["lon"], cells)
    return {"time": -1, "lat": min(v.sizes["lat"], max(1, cells // lon)), "lon": lon}


def region_daily(v, cells, cal, witness):
    """A region's daily dose (float32 as cie keeps it; NaN where its cells with
    a value cover less than 80 % of its area) and coverage. `cells`: [(lat
    index, lon index, weight)] in cie's order, whose sums it keeps to the bit:
    each day's weighted sum and weight run cell by cell (the weight of the
    cells with a dose first, then that of its cells in polar night), so the
    workers take slabs of days of the whole region, after a first pass over
    the cells' whole series for their polar night."""
    rows, cols = [c[0] for c in cells], [c[1] for c in cells]
    box = v.isel(lat=slice(min(rows), max(rows) + 1), lon=slice(min(cols), max(cols) + 1))
    at = [(i - min(rows), j - min(cols), w) for i, j, w in cells]
    area = 0.0
    for _, _, w in at:
        area += w

    def night_block(block):
        # block [lat, lon, time] -> [lat, lon, 12 * 31]
        return np.moveaxis(night_of(np.moveaxis(block, -1, 0), cal, witness), 0, -1)

    night = xr.apply_ufunc(
        night_block, box.chunk(spatial_chunks(box)), input_core_dims=[["time"]], output_core_dims=[["md"]],
        dask="parallelized", output_dtypes=[bool],
        dask_gufunc_kwargs={"output_sizes": {"md": 12 * 31}}).compute().transpose("md", "lat", "lon").values
    md = (cal.months - 1) * 31 + cal.days - 1
    own = witness[cal.years - cal.first, cal.months - 1]

    def day_sums(block, md_block, own_block):
        # block [days, lat, lon] -> [days, 1, 2]: weighted sum, covered weight
        md_block, own_block = md_block[:, 0, 0], own_block[:, 0, 0]
        weighted = np.zeros(len(block))
        covered = np.zeros(len(block))
        for i, j, w in at:
            x = block[:, i, j]
            ok = ~np.isnan(x)
            weighted = weighted + np.where(ok, w * x, 0.0)
            covered = covered + np.where(ok, w, 0.0)
        for i, j, w in at:
            covered = np.where(np.isnan(block[:, i, j]) & night[md_block, i, j] & own_block, covered + w, covered)
        return np.stack([weighted, covered], axis=-1)[:, None, :]

    days = max(1, min(366, (64 << 20) // (8 * len(at))))
    slabs = box.data.rechunk((days, -1, -1))
    by_day = dict(chunks=(slabs.chunks[0],))
    sums = dask.array.map_blocks(
        day_sums, slabs, dask.array.from_array(md, **by_day)[:, None, None],
        dask.array.from_array(own, **by_day)[:, None, None], dtype=float,
        chunks=(slabs.chunks[0], (1,), (2,))).compute()[:, 0, :]
    weighted, covered = sums[:, 0], sums[:, 1]
    coverage = covered / area
    with np.errstate(invalid="ignore", divide="ignore"):
        dose = np.where((covered > 0) & (coverage >= MIN_COVERAGE - 1e-12), weighted / covered, np.nan)
    return dose.astype(np.float32).astype(np.float64), coverage


def exact_kendall_tail(n, s):
    """P(S >= s) for n values without ties: permutations by inversions."""
    pairs = n * (n - 1) // 2
    count = np.zeros(pairs + 1)
    count[0] = 1
    for k in range(2, n + 1):
        nxt = np.zeros_like(count)
        for add in range(k):
            nxt[add:] += count[:pairs + 1 - add]
        count = nxt
    d = np.arange(pairs + 1)
    return count[pairs - 2 * d >= s].sum() / count.sum()


def normal_p(s, var):
    if not var > 0:
        return np.nan
    return 1.0 if s == 0 else math.erfc((abs(s) - 1) / math.sqrt(var) / math.sqrt(2))


def at_rank(sorted_slopes, rank):
    n = len(sorted_slopes)
    if not (rank >= 1) or rank > n:
        return np.nan
    lo = int(math.floor(rank))
    f = rank - lo
    if f == 0 or lo == n:
        return sorted_slopes[lo - 1]
    return sorted_slopes[lo - 1] + f * (sorted_slopes[lo] - sorted_slopes[lo - 1])


# Student's t 97.5 % quantile for 1..200 degrees of freedom as cie's C++
# maths library gives it, which differs from scipy's from the 10th digit on:
# the intervals' ends are then cie's to the bit.
T975 = (
    12.706204736174694, 4.302652729749462, 3.1824463052837086, 2.7764451051977934, 2.5705818356363146,
    2.4469118511449794, 2.364624251592785, 2.3060041352041662, 2.262157162798205, 2.2281388519862744,
    2.2009851600916392, 2.1788128296672284, 2.160368656462792, 2.1447866879178035, 2.131449545559775,
    2.119905299221254, 2.1098155778333165, 2.1009220402410382, 2.093024054408309, 2.0859634472658644,
    2.07961384472768, 2.073873067904026, 2.068657610419048, 2.0638985616280254, 2.0595385527532972,
    2.0555294386428726, 2.051830516480285, 2.0484071417952445, 2.045229642132704, 2.0422724563012378,
    2.039513446396408, 2.0369333434601016, 2.0345152974493383, 2.0322445093177186, 2.030107928250343,
    2.0280940009804507, 2.0261924630291093, 2.0243941639119694, 2.022690920036761, 2.021075390306273,
    2.019540970441376, 2.0180817028184443, 2.016692199227824, 2.0153675744437636, 2.014103388880846,
    2.0128955989194286, 2.0117405137297655, 2.010634757624232, 2.0095752371292392, 2.0085591121007607,
    2.0075837703158355, 2.006646805061688, 2.0057459953178687, 2.004879288188057, 2.0040447832891455,
    2.003240718847872, 2.002465459291007, 2.0017174841452356, 2.0009953780882674, 2.00029782201426,
    1.9996235849949393, 1.9989715170333786, 1.9983405425207412, 1.9977296543176926, 1.9971379083920038,
    1.9965644189523115, 1.9960083540252962, 1.9954689314298435, 1.9949454151072377, 1.994437111771186,
    1.9939433678456253, 1.993463566661872, 1.9929971258898547, 1.9925434951809322, 1.9921021540022417,
    1.9916726096446642, 1.9912543953883846, 1.9908470688116906, 1.9904502102301285, 1.9900634212544457,
    1.9896863234569024, 1.9893185571365721, 1.9889597801751624, 1.9886096669757087, 1.9882679074772216,
    1.9879342062390202, 1.9876082815890708, 1.9872898648311692, 1.986978699506281, 1.986674540703768,
    1.9863771544186177, 1.98608631695113, 1.985801814345823, 1.985523441866604, 1.9852510035054978,
    1.984984311522457, 1.9847231860139842, 1.9844674545084815, 1.9842169515864172, 1.9839715185235518,
    1.983731002955606, 1.9834952585628793, 1.9832641447734567, 1.9830375264837254, 1.9828152737950477,
    1.9825972617655003, 1.9823833701756908, 1.982173483307727, 1.9819674897364823, 1.981765282132372,
    1.9815667570749007, 1.9813718148763055, 1.9811803594146609, 1.980992297975857, 1.9808075411039097,
    1.9806260024590898, 1.9804475986834023, 1.9802722492729743, 1.9800998764569395, 1.9799304050824404,
    1.9797637625053868, 1.9795998784866387, 1.9794386850933037, 1.979280116604855, 1.9791241094237975,
    1.9789706019906284, 1.9788195347028539, 1.9786708498378351, 1.9785244914792575, 1.978380405447022,
    1.9782385392303798, 1.9780988419241303, 1.977961264167726, 1.9778257580871248, 1.9776922772392527,
    1.9775607765589351, 1.9774312123081745, 1.9773035420276508, 1.9771777244903332, 1.9770537196570988,
    1.9769314886342526, 1.97681099363286, 1.976692197929798, 1.9765750658304435, 1.9764595626329178,
    1.976345654593813, 1.9762333088953272, 1.9761224936137443, 1.976013177689192, 1.9759053308966201,
    1.9757989238179392, 1.9756939278152703, 1.975590315005249, 1.9754880582343401, 1.9753871310551154,
    1.9752875077034486, 1.9751891630765912, 1.9750920727120846, 1.974996212767476, 1.9749015600007986,
    1.9748080917517872, 1.9747157859237912, 1.974624620966361, 1.9745345758584754, 1.9744456300923825,
    1.9743577636580296, 1.9742709570280557, 1.974185191143325, 1.9741004473989767, 1.97401670763097,
    1.9739339541031067, 1.9738521694945061, 1.973771336887522, 1.9736914397560736, 1.9736124619543844,
    1.973534387706104, 1.9734572015938032, 1.9733808885488242, 1.9733054338414735, 1.9732308230715454,
    1.9731570421591593, 1.973084077335903, 1.9730119151362668, 1.97294054238936, 1.9728699462108965,
    1.9728001139954419, 1.9727310334089099, 1.9726626923813002, 1.9725950790996682, 1.9725281820013179,
    1.9724619897672109, 1.9723964913155807, 1.9723316757957496, 1.972267532582135, 1.9722040512684433,
    1.9721412216620415, 1.9720790337785024, 1.9720174778363144, 1.9719565442517535, 1.971896223633909
)


def t975(df):
    """Student's t 97.5 % quantile with `df` degrees of freedom (cie's own up
    to 200, scipy's beyond). Not cached with functools.lru_cache: a worker of
    a real cluster cannot import this script, and a cached function travels
    to it only by name."""
    return T975[df - 1] if df <= len(T975) else scistats.t.ppf(0.975, df)


def llround(x):
    """Nearest integers, halves away from zero (C's llround, not numpy's rint)."""
    whole = np.trunc(x)
    return np.where(np.abs(x - whole) >= 0.5, whole + np.sign(x), whole)


TREND_FIGURES = 14  # the columns of TREND_FIELDS after month, then Var(S)


def trend_of_series(x, y):
    """years, mean, least squares with its interval from the residuals and in
    % of the mean, Sen's slope with its interval (Gilbert 1987) and in %,
    Mann-Kendall S and p (exact for n <= 10 without ties, else normal with
    continuity correction; sums rounded to the data's resolution), Var(S).
    The sums run value by value, as cie's do."""
    keep = ~np.isnan(y)
    x, y = [float(a) for a in x[keep]], [float(b) for b in y[keep]]
    n = len(y)
    out = np.full(TREND_FIGURES, np.nan)
    out[0] = n
    if n < 2:
        return out
    sx = sy = 0.0
    for a, b in zip(x, y):
        sx += a
        sy += b
    xm, ym = sx / n, sy / n
    sxx = sxy = 0.0
    for a, b in zip(x, y):
        sxx += (a - xm) * (a - xm)
        sxy += (a - xm) * (b - ym)
    slope = sxy / sxx
    out[1], out[2] = ym, slope * PER_DECADE
    if n > 2:
        residuals = 0.0
        for a, b in zip(x, y):
            r = (b - ym) - slope * (a - xm)
            residuals += r * r
        half = t975(n - 2) * math.sqrt(residuals / (n - 2.0) / sxx)
        out[3], out[4] = (slope - half) * PER_DECADE, (slope + half) * PER_DECADE
    xa, ya = np.array(x), np.array(y)
    i, j = np.triu_indices(n, 1)
    slopes = np.sort((ya[j] - ya[i]) / (xa[j] - xa[i]))
    mid = len(slopes) // 2
    sen = slopes[mid] if len(slopes) % 2 else (slopes[mid - 1] + slopes[mid]) / 2.0
    out[6] = sen * PER_DECADE
    if ym != 0:
        out[5], out[9] = 100 * out[2] / ym, 100 * out[6] / ym
    r = llround(ya / DOSE_RESOLUTION)
    s = float(np.sign(r[j] - r[i]).sum())
    _, t = np.unique(r, return_counts=True)
    var = (n * (n - 1) * (2 * n + 5) - (t * (t - 1) * (2 * t + 5)).sum()) / 18.0
    out[10], out[13] = s, var
    if var > 0:
        c = Z975 * math.sqrt(var)
        low, high = at_rank(slopes, (len(slopes) - c) / 2), at_rank(slopes, (len(slopes) + c) / 2 + 1)
        if not (np.isnan(low) or np.isnan(high)):
            out[7], out[8] = low * PER_DECADE, high * PER_DECADE
    if n >= 3 and var > 0:
        if n <= EXACT_KENDALL and (t == 1).all():
            out[11] = min(1.0, 2 * exact_kendall_tail(n, abs(s)))
        else:
            out[11] = normal_p(s, var)
    return out


def place_trends(months, years, first):
    """[13, figures + 1] for months 1..12 and the year (row 12), with the
    seasonal Kendall p (last column, in the year's row)."""
    x = np.arange(first, first + len(years["sum"]), dtype=float)
    rows = np.full((13, TREND_FIGURES + 1), np.nan)
    seasonal_s = seasonal_var = 0.0
    for m in range(12):
        y = np.where(months["complete"][:, m], months["sum"][:, m], np.nan)
        rows[m, :TREND_FIGURES] = trend_of_series(x, y)
        if rows[m, 0] >= 2:
            seasonal_s += rows[m, 10]
            seasonal_var += rows[m, 13]
    rows[12, :TREND_FIGURES] = trend_of_series(x, np.where(years["complete"], years["sum"], np.nan))
    rows[12, TREND_FIGURES] = normal_p(seasonal_s, seasonal_var)
    return rows


def grid_trends(v, cal, witness):
    """place_trends of every cell, on the workers by spatial chunks: [lat, lon, 13, figures + 1]."""

    def block_trends(block):
        x = day_values(np.moveaxis(block, -1, 0), cal, witness)
        months = months_of(x, cal)
        years = years_of(months, cal)
        out = np.full(block.shape[:2] + (13, TREND_FIGURES + 1), np.nan)
        for a in range(block.shape[0]):
            for b in range(block.shape[1]):
                out[a, b] = place_trends({k: f[:, :, a, b] for k, f in months.items()},
                                         {k: f[:, a, b] for k, f in years.items()}, cal.first)
        return out

    return xr.apply_ufunc(
        block_trends, v.chunk(spatial_chunks(v)), input_core_dims=[["time"]],
        output_core_dims=[["row", "figure"]], dask="parallelized", output_dtypes=[float],
        dask_gufunc_kwargs={"output_sizes": {"row": 13, "figure": TREND_FIGURES + 1}}).compute()


def false_discovery_q(p):
    """Benjamini-Hochberg adjusted p of a field of tests (NaN: no test)."""
    q = np.full(p.shape, np.nan)
    tested = np.flatnonzero(~np.isnan(p))
    order = tested[np.argsort(p[tested], kind="stable")]
    running = 1.0
    m = len(order)
    for k in range(m, 0, -1):
        running = min(running, m / k * p[order[k - 1]])
        q[order[k - 1]] = running
    return q


# ---- the files -------------------------------------------------------------

def shortest(digits, exponent, negative):
    """C++'s to_chars of the shortest digits: fixed or scientific notation,
    whichever is shorter (fixed on a tie)."""
    point = exponent + len(digits)
    digits = digits.rstrip("0") or "0"  # digits before the decimal point
    e = point - 1
    scientific = digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + ("e-" if e < 0 else "e+") + \
        f"{abs(e):02d}"
    if point >= len(digits):
        fixed = digits + "0" * (point - len(digits))
    elif point > 0:
        fixed = digits[:point] + "." + digits[point:]
    else:
        fixed = "0." + "0" * -point + digits
    return ("-" if negative else "") + (fixed if len(fixed) <= len(scientific) else scientific)


def cpp_text(x, kind):
    """The text of std::to_chars(x) for a double or a float (`kind`)."""
    if x == 0:
        return "-0" if math.copysign(1.0, x) < 0 else "0"
    t = decimal.Decimal(repr(float(x)) if kind == "f8" else
                        np.format_float_scientific(np.float32(x), unique=True)).as_tuple()
    return shortest("".join(map(str, t.digits)), t.exponent, t.sign == 1)


def number(x):
    """Shortest round-trip text, as cie writes it ("" for no value)."""
    x = float(x)
    return "" if math.isnan(x) else cpp_text(x, "f8")


def float32_text(x):
    """A float's shortest text, as cie writes its 32-bit figures."""
    x = float(x)
    return "" if math.isnan(x) else cpp_text(np.float32(x), "f4")


def replace_file(path, write):
    """Writes `path` complete or not at all: `write(temp)` fills a file in a
    private folder beside `path` (netcdf-c opens by name, so no one else's
    file or link can stand there), which then takes the name in one rename.
    On any error the folder goes and an older file stays as it was."""
    path = os.path.abspath(path)
    folder = tempfile.mkdtemp(prefix="." + os.path.basename(path) + ".", dir=os.path.dirname(path))
    temp = os.path.join(folder, "part")
    try:
        write(temp)
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temp, 0o666 & ~umask)
        fd = os.open(temp, os.O_RDONLY)
        try:
            os.fsync(fd)
        finally:
            os.close(fd)
        os.replace(temp, path)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def replace_text(path, write_lines):
    """A CSV file by replace_file: UTF-8, LF line ends."""
    def write(temp):
        with open(temp, "w", encoding="utf-8", newline="\n") as out:
            write_lines(out)
    replace_file(path, write)


def region_text(region):
    s, n, w, e = region[:4]
    return f"region {s}..{n},{w}..{e}"


def head(out, comment, fields):
    out.write(f"# {comment}\n" + SEP.join(fields) + "\n")


SEP = ";"  # cie's default separator


def write_region_stats(path, normals, what, cal):
    monthly, annual = normals
    def lines(out):
        head(out, f"normals of {what} over {cal.text()} (kJ/m2; month 0 the year): "
                  f"means over the complete years; rules: {RULES}",
             ["month", "years", "mean_sum", "mean_daily_dose", "min_daily_dose", "max_daily_dose"])
        for m in list(range(1, 13)) + [0]:
            at = () if m == 0 else (m - 1,)
            f = annual if m == 0 else monthly
            out.write(SEP.join([str(m), str(int(f["years"][at])), number(f["sum"][at]), number(f["mean"][at]),
                                float32_text(f["min"][at]), float32_text(f["max"][at])]) + "\n")
    replace_text(path, lines)


def write_region_daily(path, dose, coverage, what, cal):
    def lines(out):
        head(out, f"daily area-weighted (cos latitude) mean dose of {what} over {cal.text()} (kJ/m2) and the "
                  f"share of its area with a value; rules: {RULES}",
             ["year", "month", "day", "dose", "coverage"])
        for y, m, d, x, c in zip(cal.years, cal.months, cal.days, dose, coverage):
            out.write(f"{y}{SEP}{m}{SEP}{d}{SEP}{float32_text(x)}{SEP}{number(c)}\n")
    replace_text(path, lines)


TREND_FIELDS = ["month", "years", "mean", "ls_slope", "ls_low", "ls_high", "ls_percent", "sen_slope", "sen_low",
                "sen_high", "sen_percent", "kendall_s", "mk_p", "seasonal_kendall_p"]
TREND_COMMENT = ("trends per decade of the monthly sums (months 1-12) and the annual sum (month 0), kJ/m2: least "
                 "squares with its 95 % interval from the residuals, Sen's slope with its 95 % interval (Gilbert "
                 "1987), each also in % of the mean; Mann-Kendall S and two-sided p (exact for n <= 10 without "
                 "ties, else normal with continuity correction; sums rounded to 0.0001 before ranking)")
SEASONAL_COMMENT = "; seasonal Kendall p (Hirsch, Slack and Smith 1982)"  # a place's file has it, the grid's not


def trend_row(month, fig):
    """fig: the figures of place_trends' row."""
    fields = [str(month), str(int(fig[0]))] + [number(x) for x in fig[1:10]]
    fields += [number(fig[10]), number(fig[11]), number(fig[TREND_FIGURES]) if month == 0 else ""]
    return fields


def write_trends(path, rows, what, cal, grid=None):
    """`rows` [13, ...] of a place, or (`grid`) [lat, lon, 13, ...] of every cell."""
    def lines(out):
        over = f"{what} over {cal.text()}"
        if grid is None:
            head(out, f"{TREND_COMMENT}{SEASONAL_COMMENT} of {over}; rules: {RULES}", TREND_FIELDS)
            for m in list(range(1, 13)) + [0]:
                out.write(SEP.join(trend_row(m, rows[12 if m == 0 else m - 1])) + "\n")
            return
        head(out, f"{TREND_COMMENT} of {over}; mk_q: the Benjamini-Hochberg adjusted p over the grid for each "
                  f"month (significant where mk_q <= 0.1, Wilks 2016); rules: {RULES}",
             ["lat", "lon"] + TREND_FIELDS + ["mk_q"])
        q = np.stack([false_discovery_q(rows[:, :, r, 11].reshape(-1)).reshape(rows.shape[:2]) for r in range(13)],
                     axis=-1)
        lats, lons = grid
        for i, lat in enumerate(lats):
            for j, lon in enumerate(lons):
                for m in list(range(1, 13)) + [0]:
                    r = 12 if m == 0 else m - 1
                    out.write(SEP.join([number(lat), number(lon)] + trend_row(m, rows[i, j, r]) +
                                       [number(q[i, j, r])]) + "\n")
    replace_text(path, lines)


# What cie's grid-stats file says of itself, word for word: the same file
# whichever path computed it.
SOURCE = ("Gridded climatology of daily erythemally weighted (CIE) UV doses over Europe, 31..80 N, 25 W..35 E on "
          "a 1 degree grid, read from its plain-text year files for {span}")
REFERENCES = ("The data set and its year files: section \"The data\" of /usr/share/doc/cie-daily-sums/README.md; the "
              "figures and this file: cie(1) and the README's sections on the command line and the NetCDF files")
GRID_STATS_COMMENT = (
    "The statistics table's figures at every cell, by the table's rules: only daily doses greater than 0 count, "
    "every cell of the year files' 31 days of each month included. A month without any dose at a cell holds "
    "_FillValue. For means over complete years use cie climatology.")
# name, type, long_name, cell_methods, comment; the monthly figures over
# (time, lat, lon), the period's over (lat, lon) on the scalar annual_time.
# The table's figures are no means over years, so their cell_methods claim
# none (as cie's file says).
MONTH_FIGURES = [
    ("avg_monthly_sum", "f8", "sum of the month's daily erythemally weighted UV doses, divided over the years",
     "time: sum within years",
     "The sum of the month's valid daily doses of every year of the span, divided by the number of years whose "
     "first day of that month held a valid dose (undivided when none did): not a mean over years."),
    ("avg_daily_sum", "f4", "average daily erythemally weighted UV dose of the month", "time: mean",
     "The mean of every valid daily dose of that month in the span, the years pooled."),
    ("min_daily_sum", "f4", "smallest daily erythemally weighted UV dose of the month",
     "time: minimum within years time: minimum over years", None),
    ("max_daily_sum", "f4", "largest daily erythemally weighted UV dose of the month",
     "time: maximum within years time: maximum over years", None),
]
PERIOD_FIGURES = [
    ("avg_annual_sum", "f8", "sum of the daily erythemally weighted UV doses of the span, divided by its years",
     "time: sum within years",
     "The sum of every valid daily dose of the span divided by the number of its years, missing year files "
     "included: not a mean over complete years."),
    ("period_avg_daily_sum", "f4", "average daily erythemally weighted UV dose of the period", "time: mean", None),
    ("period_min_daily_sum", "f4", "smallest daily erythemally weighted UV dose of the period", "time: minimum", None),
    ("period_max_daily_sum", "f4", "largest daily erythemally weighted UV dose of the period", "time: maximum", None),
]


def days_since_origin(year, month):
    year, month = (year + 1, 1) if month == 13 else (year, month)
    return float((np.datetime64(f"{year:04d}-{month:02d}-01") - np.datetime64("1958-01-01")).astype(int))


def write_grid_stats(path, f, first_year, last_year, history):
    """The climatology as cie grid-stats writes it: the same dimensions,
    variables, attributes and values."""
    lats = np.arange(FIRST_LAT, LAST_LAT + 1, dtype="f8")
    lons = np.arange(FIRST_LON, LAST_LON + 1, dtype="f8")
    month = {"avg_monthly_sum": f["month_sum"], "avg_daily_sum": f["month_avg"], "min_daily_sum": f["month_min"],
             "max_daily_sum": f["month_max"]}
    period = {"avg_annual_sum": f["total_sum"], "period_avg_daily_sum": f["total_avg"],
              "period_min_daily_sum": f["total_min"], "period_max_daily_sum": f["total_max"]}

    def write(temp):
        with netCDF4.Dataset(temp, "w", format="NETCDF4") as nc:
            nc.createDimension("time", 12)
            nc.createDimension("nv", 2)
            nc.createDimension("lat", len(lats))
            nc.createDimension("lon", len(lons))
            time = nc.createVariable("time", "f8", ("time",))
            time.setncatts({"standard_name": "time", "long_name": "time", "units": "days since 1958-01-01",
                            "calendar": "standard", "axis": "T", "climatology": "climatology_bounds"})
            bounds = nc.createVariable("climatology_bounds", "f8", ("time", "nv"), zlib=True, complevel=4,
                                       shuffle=True)
            span_time = nc.createVariable("annual_time", "f8", ())
            span_time.setncatts({"standard_name": "time", "long_name": "time of the whole span",
                                 "units": "days since 1958-01-01", "calendar": "standard",
                                 "climatology": "annual_climatology_bounds"})
            span_bounds = nc.createVariable("annual_climatology_bounds", "f8", ("nv",))
            lat = nc.createVariable("lat", "f8", ("lat",))
            lat.setncatts({"standard_name": "latitude", "long_name": "latitude", "units": "degrees_north",
                           "axis": "Y", "bounds": "lat_bnds"})
            lon = nc.createVariable("lon", "f8", ("lon",))
            lon.setncatts({"standard_name": "longitude", "long_name": "longitude", "units": "degrees_east",
                           "axis": "X", "bounds": "lon_bnds"})
            lat_bnds = nc.createVariable("lat_bnds", "f8", ("lat", "nv"), zlib=True, complevel=4, shuffle=True)
            lon_bnds = nc.createVariable("lon_bnds", "f8", ("lon", "nv"), zlib=True, complevel=4, shuffle=True)
            crs = nc.createVariable("crs", "i4", ())
            crs.setncatts({"grid_mapping_name": "latitude_longitude", "longitude_of_prime_meridian": 0.0})
            for figures, dims, values, count in ((MONTH_FIGURES, ("time", "lat", "lon"), month, f["month_count"]),
                                                 (PERIOD_FIGURES, ("lat", "lon"), period, f["total_count"])):
                counted = (count > 0).transpose(*(["month"] if len(dims) == 3 else []), "lat", "lon").values
                for name, kind, long_name, cell_methods, comment in figures:
                    fill = netCDF4.default_fillvals[kind]
                    var = nc.createVariable(name, kind, dims, zlib=True, complevel=4, shuffle=True, fill_value=fill)
                    var.setncatts({"long_name": long_name, "units": "kJ m-2", "cell_methods": cell_methods,
                                   "grid_mapping": "crs"})
                    if comment:
                        var.comment = comment
                    if len(dims) == 2:
                        var.coordinates = "annual_time"
                    data = values[name].transpose(*(["month"] if len(dims) == 3 else []), "lat", "lon").values
                    var[:] = np.where(counted, data, fill).astype(kind)
            span = str(first_year) if first_year == last_year else f"{first_year}-{last_year}"
            nc.setncatts({"Conventions": "CF-1.8", "source": SOURCE.format(span=span), "references": REFERENCES,
                          "history": history, "time_coverage_start": f"{first_year}-01-01",
                          "time_coverage_end": f"{last_year}-12-31", "comment": GRID_STATS_COMMENT})
            time[:] = [(days_since_origin(first_year, m) + days_since_origin(first_year, m + 1)) / 2
                       for m in range(1, 13)]
            bounds[:] = [[days_since_origin(first_year, m), days_since_origin(last_year, m + 1)] for m in range(1, 13)]
            span_time.assignValue((days_since_origin(first_year, 1) + days_since_origin(first_year, 13)) / 2)
            span_bounds[:] = [days_since_origin(first_year, 1), days_since_origin(last_year, 13)]
            lat[:], lon[:] = lats, lons
            lat_bnds[:] = np.stack([lats - 0.5, lats + 0.5], axis=1)
            lon_bnds[:] = np.stack([lons - 0.5, lons + 0.5], axis=1)
    replace_file(path, write)


# ---- the run -------------------------------------------------------------

def run(args, v, extra):
    """A command on the year files' grid."""
    first_year, last_year = int(v["time"].dt.year.min()), int(v["time"].dt.year.max())
    if args.command == "grid-stats":
        f = finish({k: x.compute() for k, x in month_figures(v, extra).items()}, year_count(v))
        when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
        write_grid_stats(args.out, f, first_year, last_year,
                         f"{when} cie_dask.py {' '.join(sys.argv[1:])} (tools/dask/cie_dask.py)")
        return
    cal = Calendar.of_times(v["time"])
    lats, lons = v["lat"].values, v["lon"].values
    if args.region is not None:
        region = year_grid_region(args.region)
        what = region_text(region)
    elif args.lat is not None:
        lat, lon = year_grid_cell(args.lat, args.lon)
        region, what = (lat, lat, lon, lon), f"cell {lat} N {lon} E"
    else:
        region = what = None
    analyse(args, v, cal, None if region is None else region_cells(lats, lons, region), what)


def other_grid_place(args, lats, lons):
    """(cells, what) of --region or --lat/--lon on a grid of its own, (None,
    None) for every cell; PlaceError in cie's words for a place the grid
    does not hold."""
    if args.region is not None:
        region = other_grid_region(args.region, lats, lons)
        return region_cells(lats, lons, region), region_text(region)
    if args.lat is not None:
        i, j = other_grid_cell(args.lat, args.lon, lats, lons)
        return [(i, j, math.cos(lats[i] * math.pi / 180.0))], f"cell {number(lats[i])} N {number(lons[j])} E"
    return None, None


def analyse(args, v, cal, cells, what):
    """trend, region-stats or region-daily of every cell (`cells` None), a
    cell or a region ([(lat index, lon index, weight)] in cie's order)."""
    witness = witnesses(v, cal)
    if cells is None:
        rows = grid_trends(v, cal, witness)
        write_trends(args.out, rows.transpose("lat", "lon", "row", "figure").values, "every cell", cal,
                     grid=(rows["lat"].values, rows["lon"].values))
        return
    # A cell is a region of one: its day values are its doses to the bit.
    dose, coverage = region_daily(v, cells, cal, witness)
    if args.command == "region-daily":
        write_region_daily(args.out, dose, coverage, what, cal)
        return
    months = months_of(dose, cal)
    years = years_of(months, cal)
    if args.command == "region-stats":
        write_region_stats(args.out, (normals_of(months, cal.span), normals_of(years, cal.span)), what, cal)
    else:
        write_trends(args.out, place_trends(months, years, cal.first), what, cal)


def main(argv):
    args = parse_arguments(argv)
    # The files are read and checked, and the place found on their grid,
    # before any worker starts.
    try:
        files = check_together([inspect(path, args.var) for path in args.inputs])
        if on_year_grid(files[0]):
            v, extra = open_doses(files)
            work = lambda: run(args, v, extra)  # noqa: E731
            if args.region is not None:
                year_grid_region(args.region)
            if args.lat is not None:
                year_grid_cell(args.lat, args.lon)
        else:
            if args.command == "grid-stats":
                raise SourceError(other_grid_refusal(files[0], "grid-stats"))
            v, cal = open_other_grid(files)
            cells, what = other_grid_place(args, v["lat"].values, v["lon"].values)
            work = lambda: analyse(args, v, cal, cells, what)  # noqa: E731
    except SourceError as e:
        sys.exit(f"cie_dask.py: {e}")
    except PlaceError as e:
        print(f"cie_dask.py: {e}", file=sys.stderr)
        sys.exit(2)
    # Cells of polar night have no minimum: said once here, not by every worker.
    os.environ["PYTHONWARNINGS"] = "ignore::RuntimeWarning"
    warnings.simplefilter("ignore", RuntimeWarning)
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        client = Client(LocalCluster(n_workers=args.workers, threads_per_worker=1, dashboard_address=None))
    with client:
        work()


if __name__ == "__main__":
    main(sys.argv[1:])
