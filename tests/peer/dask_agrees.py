#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/dask/cie_dask.py on a real cluster gives the files of `cie
grid-stats`, `region-stats`, `region-daily` and `trend`: the test starts a
`dask scheduler` and a `dask worker` (two processes) on 127.0.0.1 from a
folder of their own, and runs the script from another with relative input
names, one of them ending in ".NC". The CSV files are cie's byte for
byte, "# ..." comment line included (and figures to 1e-6 relative, with
empty fields at the same places, to tell how far off a file is), on the
analyses' fixture (climate_fixture.py: missing years, a year of
January to June, polar night, missing days, ties, a strong trend);
grid-stats' NetCDF file has cie's dimensions, variables and attributes
(history aside). The same doses as other writers lay them out (falling
latitudes, 0..360, (time, lon, lat), packed J m-2 shorts with fill values
and a valid range, noleap and 360-day calendars, one file a year by a
pattern) give the original's outputs where the days allow, and cie's on
the same file; a source that is no grid is refused with cie's words.
Outputs are written whole or not at all. A missing xarray/Dask fails the
test.

    dask_agrees.py BUILD_DIR
"""
import calendar
import csv
import os
import runpy
import subprocess
import sys
import tempfile

try:
    import netCDF4
    import numpy as np
    import dask.distributed  # noqa: F401  (the script needs it)
    import xarray  # noqa: F401
except ImportError as e:
    sys.exit(f"FAIL: a peer is missing ({e}); install python3-xarray, python3-dask, python3-distributed, python3-netcdf4")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import climate_fixture as fx  # noqa: E402
from dask_cluster import start_cluster, stop  # noqa: E402

BUILD = sys.argv[1]
CIE = os.path.abspath(os.path.join(BUILD, "cie"))
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "dask", "cie_dask.py")
FIRST, LAST = fx.FIRST, fx.LAST
failures = []


def run(*args, cwd=None):
    # A worker that dies leaves a cluster that never answers: a bound, not a hang.
    try:
        done = subprocess.run(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                              timeout=120)
    except subprocess.TimeoutExpired:
        sys.exit(f"FAIL: {' '.join(args)} did not end within 120 s")
    if done.returncode != 0:
        sys.exit(f"FAIL: {' '.join(args)} exits with {done.returncode}: {done.stderr[-2000:]}")


def same_number(what, got, want, scale=None):
    """1e-6 relative to `want`, or to `scale` where given."""
    if (got == "") != (want == ""):
        failures.append(f"{what}: dask '{got}', cie '{want}'")
    elif got != "" and abs(float(got) - float(want)) > 1e-6 * max(scale or abs(float(want)), 1e-300):
        failures.append(f"{what}: dask {got}, cie {want}")


def same_csv(name, dask_file, cie_file):
    with open(dask_file, encoding="utf-8") as a, open(cie_file, encoding="utf-8") as b:
        got, want = a.read().splitlines(), b.read().splitlines()
    # The very same file, comment line included: the figures run as cie's do.
    if got != want:
        first = next((k for k, (x, y) in enumerate(zip(got, want)) if x != y), min(len(got), len(want)))
        failures.append(f"{name}: line {first + 1} differs from cie's: '{got[first:first + 1]}', "
                        f"'{want[first:first + 1]}'")
    got = list(csv.reader([x for x in got if not x.startswith("#")], delimiter=";"))
    want = list(csv.reader([x for x in want if not x.startswith("#")], delimiter=";"))
    if got[0] != want[0] or len(got) != len(want):
        failures.append(f"{name}: header {got[0]} and {len(got)} rows, cie {want[0]} and {len(want)} rows")
        return
    header = want[0]
    for g, w in zip(got[1:], want[1:]):
        # The interval's ends relative to its half width: an end near 0 is
        # the difference of two close numbers.
        half = None
        if "ls_low" in header and w[header.index("ls_low")] != "":
            half = abs(float(w[header.index("ls_high")]) - float(w[header.index("ls_low")])) / 2
        for field, x, y in zip(got[0], g, w):
            if field in ("lat", "lon", "month", "year", "day"):
                if x != y:
                    failures.append(f"{name}: row {g[:4]} where cie has {w[:4]}")
            else:
                same_number(f"{name} {w[:3]} {field}", x, y, half if field in ("ls_low", "ls_high") else None)


def same_netcdf(dask_file, cie_file, tolerance=1e-6, who=("dask", "cie")):
    """The same file: dimensions, variables (type, dimensions, attributes,
    values to `tolerance` relative), global attributes; the history says who
    wrote it."""
    a_is, b_is = who
    with netCDF4.Dataset(dask_file) as a, netCDF4.Dataset(cie_file) as b:
        dims = lambda nc: [(d.name, len(d)) for d in nc.dimensions.values()]  # noqa: E731
        if dims(a) != dims(b):
            failures.append(f"grid-stats dimensions: {a_is} {dims(a)}, {b_is} {dims(b)}")
        if list(a.variables) != list(b.variables):
            failures.append(f"grid-stats variables: {a_is} {list(a.variables)}, {b_is} {list(b.variables)}")
        attrs = lambda x: {k: x.getncattr(k) for k in x.ncattrs() if k != "history"}  # noqa: E731
        for key in set(attrs(a)) | set(attrs(b)):
            if str(attrs(a).get(key)) != str(attrs(b).get(key)):
                failures.append(f"grid-stats global {key}: {a_is} {attrs(a).get(key)!r}, {b_is} {attrs(b).get(key)!r}")
        for name in b.variables:
            if name not in a.variables:
                continue
            va, vb = a[name], b[name]
            if (va.dtype, va.dimensions) != (vb.dtype, vb.dimensions):
                failures.append(f"grid-stats {name}: {a_is} {va.dtype}{va.dimensions}, "
                                f"{b_is} {vb.dtype}{vb.dimensions}")
                continue
            for key in set(attrs(va)) | set(attrs(vb)):
                if str(attrs(va).get(key)) != str(attrs(vb).get(key)):
                    failures.append(f"grid-stats {name}:{key}: {a_is} {attrs(va).get(key)!r}, "
                                    f"{b_is} {attrs(vb).get(key)!r}")
            got, want = va[:], vb[:]
            if got.shape != want.shape or (np.ma.getmaskarray(got) != np.ma.getmaskarray(want)).any():
                failures.append(f"grid-stats {name}: shape or fill places differ")
                continue
            g, w = np.ma.compressed(got).astype(float), np.ma.compressed(want).astype(float)
            bad = np.abs(g - w) > tolerance * np.abs(w)
            if bad.any():
                failures.append(f"grid-stats {name}: {bad.sum()} values differ, "
                                f"e.g. {a_is} {g[bad][0]} {b_is} {w[bad][0]}")


# ---- the doses as other writers lay them out ------------------------------

def read_original(path):
    """The doses (float32, NaN for missing, time, lat, lon) and Gregorian days of a to-netcdf file."""
    with netCDF4.Dataset(path) as nc:
        doses = nc["dose"][:].astype("f4").filled(np.nan)
        days = np.datetime64("1958-01-01") + nc["time"][:].astype(int)
    return doses, days


def write_source(path, dims, coords, dose, extra=None):
    """A file of `dims` (names in the dose's order); `coords`: name -> (dim,
    values, attributes); `dose`: (name, type, values in `dims`' order,
    attributes, fill or None)."""
    with netCDF4.Dataset(path, "w", format="NETCDF4") as nc:
        for name, (dim, values, attrs) in coords.items():
            if dim not in nc.dimensions:
                nc.createDimension(dim, len(values))
            var = nc.createVariable(name, "f8", (dim,))
            var.setncatts(attrs)
            var[:] = values
        name, kind, values, attrs, fill = dose
        var = nc.createVariable(name, kind, dims, fill_value=fill if fill is not None else False)
        var.set_auto_maskandscale(False)
        var.setncatts(attrs)
        var[:] = values
        for name, (dims_of, kind, values, attrs) in (extra or {}).items():
            var = nc.createVariable(name, kind, dims_of)
            var.setncatts(attrs)
            var[:] = values


def plain(path, doses, days):
    """`doses` as to-netcdf lays them out (float32, NaN missing, standard calendar)."""
    days_since = (days - np.datetime64("1958-01-01")).astype(int).astype("f8")
    write_source(path, ("time", "lat", "lon"),
                 {"time": ("time", days_since, {"standard_name": "time", "units": "days since 1958-01-01",
                                                "calendar": "standard"}),
                  "lat": ("lat", np.arange(31, 81.0), {"standard_name": "latitude", "units": "degrees_north"}),
                  "lon": ("lon", np.arange(-25, 36.0), {"standard_name": "longitude", "units": "degrees_east"})},
                 ("dose", "f4", np.where(np.isnan(doses), np.float32(9.96921e36), doses).astype("f4"),
                  {"units": "kJ m-2"}, np.float32(9.96921e36)))


def dates_of(days):
    d = days.astype(object)
    return np.array([x.year for x in d]), np.array([x.month for x in d]), np.array([x.day for x in d])


def write_variants(original, folder):
    """[(what, variant, reference, commands)]: the original rewritten as
    another writer would, and the file whose outputs the variant's must equal
    byte for byte (the original itself, or the original with what the
    variant cannot hold set missing). A variant may be a pattern (relative
    to `folder`)."""
    doses, days = read_original(original)
    years, months, mdays = dates_of(days)
    first = int(years.min())
    rng = np.random.default_rng(7)
    out = []

    # Falling latitudes, longitudes 0..360, (time, lon, lat), coordinates
    # known by one clue each, steps at noon in hours, missing days as NaN,
    # 0 or below, the dose under another name beside a variable of other units.
    layout = os.path.join(folder, "layout.nc")
    # 25 W..35 E counted 0..360 is 335..395 (one piece), here falling too.
    lon360 = np.arange(395, 334, -1.0)
    x = doses[:, ::-1, ::-1].transpose(0, 2, 1).copy()
    gone = np.isnan(x)
    x[gone & (rng.random(x.shape) < 0.2)] = 0.0
    x[gone & (rng.random(x.shape) < 0.1)] = -1.5
    hours = ((days - np.datetime64(f"{first - 1}-12-31")).astype(int) * 24).astype("f8")
    write_source(layout, ("t", "x", "y"),
                 {"t": ("t", hours, {"axis": "T", "units": f"hours since {first - 1}-12-31 12:00:00",
                                     "calendar": "proleptic_gregorian"}),
                  "x": ("x", lon360, {"standard_name": "longitude"}),
                  "y": ("y", np.arange(80, 30, -1.0), {"units": "degrees_north"})},
                 ("erythemal_uv", "f4", x, {"units": "kJ/m2"}, None),
                 {"cells_seen": (("t",), "i4", np.full(len(days), 3050), {"units": "1"})})
    out.append(("falling latitudes, longitudes 0..360, (time, lon, lat)", layout, original,
                [["grid-stats"], ["region-daily", "--region=31..80,-25..35"], ["trend"]]))

    # J m-2 packed in shorts: missing as _FillValue, missing_value and below
    # valid_range. Its reference holds the unpacked doses in kJ m-2.
    packed, packed_ref = os.path.join(folder, "packed.nc"), os.path.join(folder, "packed-ref.nc")
    joules = doses.astype("f8") * 1000
    # Codes below valid_range unpack to doses > 0: only the range marks them missing.
    scale = float(np.nanmax(joules)) / 65535
    offset = 32768 * scale
    codes = np.rint((np.nan_to_num(joules) - offset) / scale)
    markers = rng.choice(np.array([-32768, -32767, -32750]), size=codes.shape)
    codes = np.where(np.isnan(joules), markers, np.clip(codes, -32700, 32767)).astype("i2")
    unpacked = (codes.astype("f8") * scale + offset) * 0.001
    write_source(packed, ("time", "lat", "lon"),
                 {"time": ("time", (days - np.datetime64("1958-01-01")).astype(int).astype("f8"),
                           {"units": "days since 1958-01-01"}),
                  "lat": ("lat", np.arange(31, 81.0), {"axis": "Y"}),
                  "lon": ("lon", np.arange(-25, 36.0), {"axis": "X"})},
                 ("uv_j", "i2", codes, {"units": "J/m^2", "scale_factor": scale, "add_offset": offset,
                                        "missing_value": np.int16(-32767),
                                        "valid_range": np.array([-32700, 32767], "i2")}, np.int16(-32768)))
    write_source(packed_ref, ("time", "lat", "lon"),
                 {"time": ("time", (days - np.datetime64("1958-01-01")).astype(int).astype("f8"),
                           {"standard_name": "time", "units": "days since 1958-01-01"}),
                  "lat": ("lat", np.arange(31, 81.0), {"standard_name": "latitude"}),
                  "lon": ("lon", np.arange(-25, 36.0), {"standard_name": "longitude"})},
                 ("dose", "f8", np.where(codes < -32700, np.nan, unpacked), {"units": "kJ m-2"}, np.nan))
    out.append(("J m-2 packed in shorts", packed, packed_ref, [["grid-stats"]]))

    # noleap: the span without 29 February; the reference has it missing.
    noleap, noleap_ref = os.path.join(folder, "noleap.nc"), os.path.join(folder, "noleap-ref.nc")
    keep = ~((months == 2) & (mdays == 29))
    doy = (days - days.astype("datetime64[Y]").astype("datetime64[D]")).astype(int)
    after_leap_day = np.array([calendar.isleap(y) for y in years]) & (months > 2)
    steps = ((years - first) * 365 + doy - after_leap_day)[keep]
    write_source(noleap, ("time", "lat", "lon"),
                 {"time": ("time", steps.astype("f8"), {"units": f"days since {first}-01-01", "calendar": "noleap"}),
                  "lat": ("lat", np.arange(31, 81.0), {}), "lon": ("lon", np.arange(-25, 36.0), {})},
                 ("dose", "f4", np.where(np.isnan(doses[keep]), np.float32(-1), doses[keep]), {"units": "kJ m-2"},
                  np.float32(-1)))
    plain(noleap_ref, np.where(keep[:, None, None], doses, np.nan), days)
    # A month's mean is over its days with a value: region-stats shows a day missing or absent.
    normals = [["region-stats", "--region=50..54,10..14"]]
    out.append(("noleap", noleap, noleap_ref, normals))

    # 360_day: a step's date is that day of the Gregorian calendar. 29
    # February of a common year and 30 February hold large doses that only
    # grid-stats counts (as cie does: the variant's own grid-stats is
    # compared with cie's); the 31st days are missing.
    d360, d360_ref = os.path.join(folder, "360day.nc"), os.path.join(folder, "360day-ref.nc")
    span = int(years.max()) - first + 1
    grid = np.full((span, 12, 30) + doses.shape[1:], np.float32(np.nan))
    real = mdays <= 30
    grid[years[real] - first, months[real] - 1, mdays[real] - 1] = doses[real]
    for year in range(first, first + span):
        # Only in a February with doses: a missing year stays without any.
        if np.isfinite(doses[(years == year) & (months == 2)]).any():
            grid[year - first, 1, 28 if not calendar.isleap(year) else 29:] = 50.0
    write_source(d360, ("time", "lat", "lon"),
                 {"time": ("time", np.arange(span * 360, dtype="f8"),
                           {"units": f"days since {first}-01-01", "calendar": "360_day"}),
                  "lat": ("lat", np.arange(31, 81.0), {}), "lon": ("lon", np.arange(-25, 36.0), {})},
                 ("dose", "f4", np.nan_to_num(grid.reshape((-1,) + doses.shape[1:]), nan=0.0), {"units": "kJ m-2"},
                  None))
    plain(d360_ref, np.where(real[:, None, None], doses, np.nan), days)
    out.append(("360_day", d360, d360_ref, normals + [["region-daily", "--region=31..80,-25..35"]]))

    # One file a year named by a pattern, in two layouts: the files are one data set.
    os.makedirs(os.path.join(folder, "parts"))
    for year in range(first, int(years.max()) + 1):
        at = years == year
        part = os.path.join(folder, "parts", f"uv-{year}.nc")
        since = (days[at] - np.datetime64("1958-01-01")).astype(int).astype("f8")
        lats = np.arange(31, 81.0) if year % 2 else np.arange(80, 30, -1.0)
        x = doses[at] if year % 2 else doses[at][:, ::-1, :]
        write_source(part, ("time", "lat", "lon"),
                     {"time": ("time", since, {"units": "days since 1958-01-01"}),
                      "lat": ("lat", lats, {"units": "degrees_north"}),
                      "lon": ("lon", np.arange(-25, 36.0), {"units": "degrees_east"})},
                     ("dose", "f4", np.nan_to_num(x, nan=-99.0), {"units": "kJ m-2", "missing_value": -99.0}, None))
    out.append(("one file a year by a pattern", os.path.join("parts", "uv-*.nc"), original,
                [["grid-stats"], ["region-daily", "--region=50..54,10..14"], ["trend", "--region=40..44,0..4"]]))
    return out


def bad_sources(folder):
    """A source that is no grid of daily doses ends the run before any
    worker starts, with exit status 1, a message saying what is missing (the
    words cie says too) and no output. cie is asked for a trend, which runs
    on any grid: its refusal can only be the source's. A grid of its own
    (shifted, wider) is no bad source, but grid-stats there is the year
    files' alone in the Dask path, which says so. The first case runs the
    script as a program; the others call its main (an interpreter's start
    each would cost seconds)."""
    os.makedirs(os.path.join(folder, "mixed"))
    os.makedirs(os.path.join(folder, "overlap"))
    grid = {"time": ("time", np.arange(2.0), {"units": "days since 1960-01-01"}),
            "lat": ("lat", np.arange(31, 81.0), {"units": "degrees_north"}),
            "lon": ("lon", np.arange(-25, 36.0), {"units": "degrees_east"})}
    ones = np.ones((2, 50, 61), "f4")

    def write(name, coords=None, dose=("dose", "kJ m-2"), extra=None, shape=(2, 50, 61)):
        write_source(os.path.join(folder, name), ("time", "lat", "lon"), dict(grid, **(coords or {})),
                     (dose[0], "f4", np.ones(shape, "f4"), {"units": dose[1]}, None), extra)
    write("shifted.nc", {"lat": ("lat", np.arange(31.5, 81), {"units": "degrees_north"})})
    write("wider.nc", {"lat": ("lat", np.arange(30, 81.0), {"units": "degrees_north"})}, shape=(2, 51, 61))
    write("shuffled.nc", {"lat": ("lat", np.r_[np.arange(31, 76.0), np.arange(74, 69.0, -1)],
                                  {"units": "degrees_north"})})
    write("two.nc", extra={"dose_b": (("time", "lat", "lon"), "f4", ones, {"units": "J m-2"})})
    write("kelvin.nc", dose=("t2m", "K"))
    write("lunar.nc", {"time": ("time", np.arange(2.0), {"units": "days since 1960-01-01", "calendar": "lunar"})})
    write_source(os.path.join(folder, "no-time.nc"), ("lat", "lon"), {k: grid[k] for k in ("lat", "lon")},
                 ("dose", "f4", ones[0], {"units": "kJ m-2"}, None))
    write(os.path.join("overlap", "a.nc"))
    write(os.path.join("overlap", "b.nc"), {"time": ("time", np.arange(1.0, 3.0), {"units": "days since 1960-01-01"})})
    write(os.path.join("mixed", "a.nc"), {"time": ("time", np.arange(2.0), {"units": "days since 1960-01-01",
                                                                             "calendar": "standard"})})
    write(os.path.join("mixed", "b.nc"), {"time": ("time", np.arange(2.0), {"units": "days since 1961-01-01",
                                                                             "calendar": "noleap"})})
    with open(os.path.join(folder, "text.nc"), "w", encoding="utf-8") as f:
        f.write("1960  1  1  31  1.0\n")
    cases = [
        (["text.nc"], "not a NetCDF file"),
        (["shuffled.nc"], "latitudes neither rising nor falling throughout"),
        (["two.nc"], "several dose variables (dose, dose_b): choose one with --var"),
        (["kelvin.nc"], 'no dose variable: no variable over time, latitude and longitude has units kJ m-2, J m-2 '
                        'or W s m-2 (found "t2m" in "K")'),
        (["two.nc", "--var", "time"], 'variable "time" (time) is not a number over time, latitude and longitude'),
        (["two.nc", "--var", "uv"], 'no variable "uv"'),
        (["no-time.nc"], 'no time coordinate (a variable with standard_name "time"'),
        (["lunar.nc"], 'unknown calendar "lunar" of the time coordinate'),
        ([os.path.join("overlap", "*.nc")], "dates from 1960-01-02 repeat those of"),
        ([os.path.join("mixed", "*.nc")], 'calendar "noleap" differs from "standard" of'),
    ]
    main = runpy.run_path(SCRIPT, run_name="cie_dask")["main"]
    for i, (args, says) in enumerate(cases):
        names = [os.path.join(folder, a) if a.endswith(".nc") else a for a in args]
        done = subprocess.run([CIE, "--data", *names, "trend", os.path.join(folder, "cie.csv")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=120)
        if done.returncode == 0 or says not in done.stderr:
            failures.append(f"the test's own case {' '.join(args)}: cie says '{done.stderr.strip()}', not '{says}'")
        if i == 0:
            done = subprocess.run([sys.executable, SCRIPT, "--workers", "1", *args, "trend", "out.csv"],
                                  cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                  timeout=120)
            if done.returncode != 1 or says not in done.stderr or "Traceback" in done.stderr:
                failures.append(f"{' '.join(args)}: exit {done.returncode}, '{done.stderr[-500:]}' (wanted 1, "
                                f"'{says}')")
            continue
        try:
            main(["--workers", "1", *names, "trend", os.path.join(folder, "out.csv")])
            failures.append(f"{' '.join(args)} was read (wanted '{says}')")
        except SystemExit as e:
            # sys.exit with a text: the text on stderr, exit status 1.
            if not isinstance(e.code, str) or says not in e.code:
                failures.append(f"{' '.join(args)}: exit {e.code!r} (wanted '{says}')")
    for name, says in (("shifted.nc", "its grid (latitudes: 50 from 31.5 to 80.5; longitudes: 61 from -25 to 35) is "
                                      "not the year files' grid of whole degrees 31..80 N and -25..35 E, the only "
                                      "grid grid-stats reads; on another grid the Dask path runs trend, "
                                      "region-stats and region-daily"),
                       ("wider.nc", "its grid (latitudes: 51 from 30 to 80;")):
        try:
            main(["--workers", "1", os.path.join(folder, name), "grid-stats", os.path.join(folder, "out.nc")])
            failures.append(f"grid-stats on {name} ran (wanted '{says}')")
        except SystemExit as e:
            if not isinstance(e.code, str) or says not in e.code:
                failures.append(f"grid-stats on {name}: exit {e.code!r} (wanted '{says}')")
    if os.path.exists(os.path.join(folder, "out.nc")) or os.path.exists(os.path.join(folder, "out.csv")):
        failures.append("a rejected source left an output")


def whole_or_nothing(folder):
    """cie_dask's writer: a write that fails leaves an older file as it was
    and nothing beside it."""
    # The script's functions, loaded without running its command line.
    replace_text = runpy.run_path(SCRIPT, run_name="cie_dask")["replace_text"]
    os.makedirs(folder)
    target = os.path.join(folder, "out.csv")
    with open(target, "w", encoding="utf-8") as f:
        f.write("older\n")

    def half(out):
        out.write("month,half a file\n")
        raise OSError("disk full")
    try:
        replace_text(target, half)
        failures.append("a failing write raised nothing")
    except OSError:
        pass
    except AttributeError as e:
        failures.append(f"cie_dask has no whole-or-nothing writer: {e}")
        return
    with open(target, encoding="utf-8") as f:
        if f.read() != "older\n":
            failures.append("a failed write changed the older file")
    if os.listdir(folder) != ["out.csv"]:
        failures.append(f"a failed write left {os.listdir(folder)}")


def main():
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        fx.write_analysis_fixture(data)
        work = os.path.join(tmp, "work")
        os.makedirs(work)
        years = f"--years={FIRST}-{LAST}"
        middle = (FIRST + LAST) // 2
        # Two files joined along time; the second named in capitals.
        run(CIE, "--data", data, "to-netcdf", os.path.join(work, "uv-a.nc"), f"--years={FIRST}-{middle}")
        run(CIE, "--data", data, "to-netcdf", os.path.join(work, "uv-b.NC"), f"--years={middle + 1}-{LAST}")
        # The statistics table counts lines for 30 February, which no NetCDF holds: grid-stats without them.
        table_data = os.path.join(tmp, "table")
        fx.write_analysis_fixture(table_data, lines_calendar_lacks=False)
        run(CIE, "--data", table_data, "to-netcdf", os.path.join(work, "table.nc"), years)
        run(CIE, "--data", table_data, "grid-stats", os.path.join(work, "cie.nc"), years)
        address, cluster = start_cluster(os.path.join(tmp, "cluster"))
        try:
            # Run from `work` with relative names; the workers run elsewhere.
            def dask_run(inputs, *args):
                run(sys.executable, SCRIPT, "--scheduler", address, *inputs, *args, cwd=work)
            dask_run(["table.nc"], "grid-stats", "dask.nc")
            same_netcdf(os.path.join(work, "dask.nc"), os.path.join(work, "cie.nc"))
            cases = [
                ("region-stats", ["--region=50..54,10..14"]),  # missing days
                ("region-stats", ["--region=66..80,-25..35"]),  # polar night
                ("region-stats", ["--region=31..80,-25..35"]),
                ("region-daily", ["--region=31..80,-25..35"]),
                ("region-daily", ["--region=50..54,10..14"]),
                ("trend", ["--lat=35", "--lon=0"]),  # ties
                ("trend", ["--lat=68", "--lon=5"]),
                ("trend", ["--region=40..44,0..4"]),  # a strong trend
                ("trend", []),
            ]
            for i, (command, place) in enumerate(cases):
                run(CIE, "--data", data, command, os.path.join(work, f"cie{i}.csv"), *place, years)
                dask_run(["uv-a.nc", "uv-b.NC"], command, f"dask{i}.csv", *place)
                same_csv(f"{command} {' '.join(place)}", os.path.join(work, f"dask{i}.csv"),
                         os.path.join(work, f"cie{i}.csv"))
            # Other layouts of the same doses: the very same outputs. The
            # outputs above are the original's: uv-a.nc and uv-b.NC hold the
            # doses of table.nc (no NetCDF holds the lines of 30 February).
            table = os.path.join(work, "table.nc")
            done = {(table, "grid-stats"): os.path.join(work, "dask.nc")}
            done.update({(table, " ".join([command] + place)): os.path.join(work, f"dask{i}.csv")
                         for i, (command, place) in enumerate(cases)})
            for what, variant, reference, commands in write_variants(table, work):
                # Each command on the variant as cie reads it, and (but
                # grid-stats where the days do not allow) as on its reference.
                for args in commands + ([["grid-stats"]] if ["grid-stats"] not in commands else []):
                    outs = []
                    for source in (reference, variant) if args in commands else (variant,):
                        key = (source, " ".join(args))
                        if key not in done:
                            done[key] = os.path.join(work, f"out{len(done)}" + (".nc" if args[0] == "grid-stats"
                                                                                 else ".csv"))
                            dask_run([source], args[0], done[key], *args[1:])
                        outs.append(done[key])
                    by_cie = os.path.join(work, "cie-" + os.path.basename(outs[-1]))
                    run(CIE, "--data", variant, args[0], by_cie, *args[1:], years, cwd=work)
                    before = len(failures)
                    if args[0] == "grid-stats":
                        same_netcdf(outs[-1], by_cie)
                    else:
                        same_csv(" ".join(args), outs[-1], by_cie)
                    if len(outs) == 2 and args[0] == "grid-stats":
                        same_netcdf(outs[1], outs[0], tolerance=0, who=(what, "the original"))
                    elif len(outs) == 2:
                        with open(outs[1], encoding="utf-8") as a, open(outs[0], encoding="utf-8") as b:
                            if a.read() != b.read():
                                failures.append(f"{' '.join(args)} differs from the original's")
                    failures[before:] = [f"{what}: {f}" for f in failures[before:]]
        finally:
            stop(*cluster)
        left = sorted(n for n in os.listdir(work) if n.startswith("."))
        if left:
            failures.append(f"temporary files left: {left}")
        whole_or_nothing(os.path.join(tmp, "replace"))
        bad_sources(os.path.join(tmp, "bad"))
    for f in failures[:20]:
        print("FAIL:", f)
    if failures:
        sys.exit(f"{len(failures)} figures disagree")
    print("the Dask path agrees with cie")


main()
