#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/dask/cie_dask.py on data sets of grids of their own gives `cie
--data FILE.nc`'s files byte for byte, comment line included: trend of
every cell, of a cell (--lat/--lon in decimal degrees, the nearest centre,
the southern or western of two equally near) and of a region, region-stats
and region-daily, on a real cluster (a `dask scheduler` and a `dask worker`
of two processes on 127.0.0.1).

The first file has the shape of other_grid_file.py's: 0.5 degree cells,
latitudes falling, longitudes 230..240 E counted 0..360 (cie brings them to
-130..-120), a noleap calendar, doses in J m-2 with a _FillValue, gaps (a
month with 12 missing days, a run of 5, a run of 4, a lost year at some
cells, a cell without a single dose in the span, three days no step holds)
and polar night (doses of 0 in winter at the northern cells, the only
cells whose days the file lacks then are covered as night). The second is
a global 5 degree grid of 0..360 longitudes (turned to start at -180),
rising latitudes, (time, lon, lat), in a 360_day calendar with 30
February. The third, two files named by a pattern, crosses the
antimeridian in one piece (170..192.5 E), so that -178 E is 182 E there. A point or a box outside the grid, a box without a centre, a
latitude that is no number and boxes given north before south are refused
with cie's words (exit 2); grid-stats on another grid is refused with the
Dask path's own message (exit 1). A missing xarray/Dask fails the test.

    dask_other_grid.py BUILD_DIR
"""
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
from dask_cluster import start_cluster, stop  # noqa: E402

CIE = os.path.abspath(os.path.join(sys.argv[1], "cie"))
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "dask", "cie_dask.py")
failures = []


def noleap_dates(years):
    days = [(y, m, d) for y in years for m in range(1, 13)
            for d in range(1, (31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31)[m - 1] + 1)]
    return np.array(days)


def write_polar(path):
    """The 0.5 degree noleap file of the north Pacific's edge (see above)."""
    rng = np.random.default_rng(29)
    lat = np.arange(79.75, 69.9, -0.5)  # 20 rows, north to south
    lon = np.arange(230.25, 240.0, 0.5)  # 20 columns, 0..360
    dates = noleap_dates(range(2003, 2011))
    years, months, mdays = dates.T
    doy = np.arange(len(dates)) % 365
    season = np.sin(2 * np.pi * (doy - 80.0) / 365.0)  # -1 in December, +1 in June
    # Night where the sun stays down: the farther north, the longer.
    light = season[:, None, None] + (80.0 - lat[None, :, None]) / 12.0 - 0.15
    dose = np.where(light > 0, 300.0 + 4000.0 * light, 0.0) * rng.uniform(0.6, 1.4, (len(dates), 20, 20))
    # Polar twilight: doses so small that their mean counts as night.
    dose = np.where((light > 0) & (light < 0.05), 20.0, dose).astype("f4")

    def at(y, m, d0, d1):
        return np.flatnonzero((years == y) & (months == m) & (mdays >= d0) & (mdays <= d1))
    dose[at(2005, 3, 1, 12), 4:10, 4:10] = np.nan   # 12 missing days: no March 2005 there
    dose[at(2006, 7, 10, 14), 10:16, 2:8] = np.nan  # a run of 5: no July 2006 there
    dose[at(2008, 9, 2, 5), 12:15, :] = np.nan      # a run of 4: September 2008 stays
    dose[at(2007, 1, 3, 3), :, :10] = np.nan        # one day
    dose[years == 2009, 15:, 12:] = np.nan          # a lost year: 7 of 8 still enough
    dose[:, 8, 8] = np.nan                          # a cell without any dose: no data, not night
    # Days no step holds: one of summer, two of polar night.
    keep = ~(at(2005, 6, 10, 10)[:, None] == np.arange(len(dates))).any(axis=0)
    keep &= ~(at(2006, 12, 20, 21)[:, None] == np.arange(len(dates))).any(axis=0)
    steps = np.arange(len(dates))[keep]
    with netCDF4.Dataset(path, "w", format="NETCDF4") as nc:
        nc.createDimension("time", len(steps))
        nc.createDimension("lat", len(lat))
        nc.createDimension("lon", len(lon))
        t = nc.createVariable("time", "f8", ("time",))
        t.setncatts({"units": "days since 2003-01-01 12:00", "calendar": "noleap"})
        t[:] = steps
        y = nc.createVariable("lat", "f8", ("lat",))
        y.setncatts({"standard_name": "latitude", "units": "degrees_north"})
        y[:] = lat
        x = nc.createVariable("lon", "f8", ("lon",))
        x.setncatts({"standard_name": "longitude", "units": "degrees_east"})
        x[:] = lon
        uv = nc.createVariable("uv", "f4", ("time", "lat", "lon"), fill_value=np.float32(-9999))
        uv.units = "J m-2"
        uv[:] = np.ma.masked_invalid(dose[keep] * 1000.0)


def write_global(path):
    """A global 5 degree 360_day file of 0..360 longitudes, (time, lon, lat)."""
    rng = np.random.default_rng(31)
    lat = np.arange(-87.5, 90, 5.0)
    lon = np.arange(2.5, 360, 5.0)
    n = 4 * 360
    day = np.arange(n) % 360
    season = np.sin(2 * np.pi * (day - 80.0) / 360.0)
    light = season[:, None, None] * np.sign(lat)[None, None, :] + (90.0 - np.abs(lat))[None, None, :] / 25.0 - 0.6
    dose = (np.where(light > 0, 200.0 + 5000.0 * light, 0.0) * rng.uniform(0.7, 1.3, (n, len(lon), len(lat))))
    dose[408:420, 10:20, 20:30] = 0.0  # a February with 12 missing days, 30 February among them
    with netCDF4.Dataset(path, "w", format="NETCDF4") as nc:
        nc.createDimension("time", n)
        nc.createDimension("lon", len(lon))
        nc.createDimension("lat", len(lat))
        t = nc.createVariable("time", "f8", ("time",))
        t.setncatts({"units": "days since 1991-01-01", "calendar": "360_day"})
        t[:] = np.arange(n)
        x = nc.createVariable("lon", "f8", ("lon",))
        x.units = "degrees_east"
        x[:] = lon
        y = nc.createVariable("lat", "f8", ("lat",))
        y.units = "degrees_north"
        y[:] = lat
        uv = nc.createVariable("uvd", "f4", ("time", "lon", "lat"))
        uv.units = "kJ m-2"
        uv[:] = dose.astype("f4")


def write_dateline(folder):
    """Two files, one a year, of a standard calendar on a grid crossing the
    antimeridian in one piece (170..192.5 E), the second with a gap."""
    rng = np.random.default_rng(37)
    lat, lon = np.arange(-10.5, 12, 1.5), np.arange(170.0, 195.0, 2.5)
    for k, year in enumerate((2000, 2001)):
        n = 366 if year == 2000 else 365
        x = rng.uniform(1, 5, (n, len(lat), len(lon))).astype("f4")
        if k:
            x[40:52, 3:6, 2:5] = np.nan
        with netCDF4.Dataset(os.path.join(folder, f"dateline-{year}.nc"), "w", format="NETCDF4") as nc:
            nc.createDimension("time", n)
            nc.createDimension("lat", len(lat))
            nc.createDimension("lon", len(lon))
            t = nc.createVariable("time", "f8", ("time",))
            t.setncatts({"units": "days since 2000-01-01", "calendar": "standard"})
            t[:] = np.arange(n) + 366 * k
            y = nc.createVariable("lat", "f8", ("lat",))
            y.units = "degrees_north"
            y[:] = lat
            e = nc.createVariable("lon", "f8", ("lon",))
            e.units = "degrees_east"
            e[:] = lon
            uv = nc.createVariable("dose", "f4", ("time", "lat", "lon"), fill_value=np.float32(-1))
            uv.units = "kJ m-2"
            uv[:] = np.ma.masked_invalid(x)


CASES = {
    "polar.nc": [
        ["trend"],
        ["trend", "--lat", "75.3", "--lon", "235.2"],  # 0..360: 235.2 is -124.8
        ["trend", "--lat", "75", "--lon", "-125"],  # halfway: the southern and western centre
        ["trend", "--region", "72..78,-128..-122"],
        ["region-stats", "--region", "72..79,232..238"],  # longitudes as the file counts them
        ["region-stats", "--region", "70..80,-130..-120"],
        ["region-daily", "--region", "70..80,-130..-120"],
        ["region-daily", "--region", "76..80,-127..-121"],
    ],
    "global.nc": [
        ["trend"],
        ["trend", "--lat", "50", "--lon", "200"],  # 200 E is -160: halfway again
        ["region-stats", "--region", "40..60,190..210"],
        ["region-daily", "--region", "-30..30,-180..180"],
    ],
    "dateline-*.nc": [
        ["trend"],
        ["trend", "--lat", "-3", "--lon", "-178"],  # -178 is 182 on this grid
        ["region-stats", "--region", "-5..5,-180..-175"],
        ["region-daily", "--region", "-5..5,175..185"],
    ],
}
# cie's words for a place the grid does not hold (after "cie: ").
REFUSALS = [
    ["trend", "--lat", "85", "--lon", "-125"],
    ["trend", "--lat", "75", "--lon", "100"],
    ["trend", "--lat", "75.5x", "--lon", "-125"],
    ["trend", "--region", "60..75,-125..-122"],
    ["region-stats", "--region", "72..78,-140..-122"],
    ["region-daily", "--region", "72..72,-125..-125"],  # no centre: they lie at .25 and .75
    ["region-daily", "--region", "78..72,-125..-122"],
    ["region-stats", "--region", "72..78,-122..-125"],
]


def refusals(folder, source):
    main_args = []
    for args in REFUSALS:
        cie = subprocess.run([CIE, "--data", source, args[0], os.path.join(folder, "cie-refused.csv"), *args[1:]],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=120)
        said = cie.stderr.splitlines()[0] if cie.stderr else ""
        if cie.returncode != 2 or not said.startswith("cie: "):
            failures.append(f"the test's own case {' '.join(args)}: cie exits {cie.returncode}, '{cie.stderr}'")
            continue
        main_args.append((args, said[len("cie: "):]))
    # The script's main, not a process each: the place is refused before any worker starts.
    main = runpy.run_path(SCRIPT, run_name="cie_dask")["main"]
    out = os.path.join(folder, "refused.csv")
    for args, says in main_args:
        real_stderr, sys.stderr = sys.stderr, open(os.path.join(folder, "stderr.txt"), "w", encoding="utf-8")
        try:
            main(["--workers", "1", source, args[0], out, *args[1:]])
            code = 0
        except SystemExit as e:
            code = e.code
        finally:
            sys.stderr.close()
            sys.stderr = real_stderr
        with open(os.path.join(folder, "stderr.txt"), encoding="utf-8") as f:
            got = f.read().strip()
        if code != 2 or got != f"cie_dask.py: {says}":
            failures.append(f"{' '.join(args)}: exit {code}, '{got}' (wanted 2, 'cie_dask.py: {says}')")
    try:
        main(["--workers", "1", source, "grid-stats", os.path.join(folder, "refused.nc")])
        failures.append("grid-stats ran on another grid")
    except SystemExit as e:
        wanted = "is not the year files' grid of whole degrees 31..80 N and -25..35 E, the only grid grid-stats reads"
        if not isinstance(e.code, str) or wanted not in e.code:
            failures.append(f"grid-stats on another grid: exit {e.code!r} (wanted '{wanted}')")
    for name in ("refused.csv", "refused.nc"):
        if os.path.exists(os.path.join(folder, name)):
            failures.append(f"a refused place left {name}")


def main():
    with tempfile.TemporaryDirectory() as tmp:
        work = os.path.join(tmp, "work")
        os.makedirs(work)
        write_polar(os.path.join(work, "polar.nc"))
        write_global(os.path.join(work, "global.nc"))
        write_dateline(work)
        refusals(work, os.path.join(work, "polar.nc"))
        address, cluster = start_cluster(os.path.join(tmp, "cluster"))
        try:
            for source, cases in CASES.items():
                for i, args in enumerate(cases):
                    ours, theirs = (os.path.join(work, f"{who}-{source[:-4].strip('-*')}-{i}.csv")
                                    for who in ("dask", "cie"))
                    cie = subprocess.run([CIE, "--data", source, args[0], theirs, *args[1:]], cwd=work,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, timeout=120)
                    dask_run = subprocess.run([sys.executable, SCRIPT, "--scheduler", address, source, args[0], ours,
                                               *args[1:]], cwd=work, stdout=subprocess.DEVNULL,
                                              stderr=subprocess.PIPE, text=True, timeout=240)
                    what = f"{source} {' '.join(args)}"
                    if cie.returncode != 0 or dask_run.returncode != 0:
                        failures.append(f"{what}: cie exits {cie.returncode} ({cie.stderr.strip()[-300:]}), "
                                        f"dask {dask_run.returncode} ({dask_run.stderr.strip()[-600:]})")
                        continue
                    with open(ours, "rb") as a, open(theirs, "rb") as b:
                        got, want = a.read().splitlines(), b.read().splitlines()
                    if got != want:
                        first = next((k for k, (x, y) in enumerate(zip(got, want)) if x != y), min(len(got), len(want)))
                        failures.append(f"{what}: {len(got)} lines, cie {len(want)}; line {first + 1}: "
                                        f"dask {got[first:first + 1]}, cie {want[first:first + 1]}")
        finally:
            stop(*cluster)
    for f in failures[:20]:
        print("FAIL:", f)
    if failures:
        sys.exit(f"{len(failures)} outputs differ from cie's")
    print("the Dask path writes cie's files on grids of their own")


main()
