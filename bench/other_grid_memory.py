#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The peak memory of cie climatology, grid-stats, trend, region-daily,
compare (the first half of the years against the second) and to-netcdf on
a data set of another grid, over 4 and over 16 years of the same 0.5
degree grid (60 x 120 cells): each reads a slab of days at a time, so the
longer series must not need more memory beyond the reader's list of days
(12 bytes a day) and what each keeps per year: nothing for the climatology,
grid-stats and the copy; the trends' and the comparison's 13 sums a cell
(104 bytes a cell and year, as this grid fits one band of latitudes); a
region's days (under 200 bytes a day). Prints the peaks; fails when the
long run needs more than 8 MB beyond that over the short one.

    bench/other_grid_memory.py build/cie
"""
import resource
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
import xarray as xr


def write(path, years):
    lat = np.arange(10.25, 40.0, 0.5)
    lon = np.arange(100.25, 160.0, 0.5)
    time = xr.cftime_range(start="2000-01-01", periods=365 * years, freq="D", calendar="noleap")
    rng = np.random.default_rng(1)
    dose = rng.uniform(500.0, 6000.0, size=(len(time), len(lat), len(lon))).astype(np.float32)
    da = xr.DataArray(dose, dims=("time", "lat", "lon"), coords={"time": time, "lat": lat, "lon": lon},
                      name="uv", attrs={"units": "J m-2"})
    da.to_dataset().to_netcdf(path, encoding={"time": {"units": "days since 2000-01-01", "calendar": "noleap"}})


CELLS = 60 * 120
# The command, and the memory it may add for each year more (bytes).
COMMANDS = {
    "climatology": (["climatology"], 0),
    "grid-stats": (["grid-stats"], 0),
    "trend": (["trend"], 13 * 8 * CELLS),
    "region-daily": (["--region", "20..30,120..140", "region-daily"], 365 * 200),
    "compare": (["compare", "{a}", "{b}"], 13 * 8 * CELLS),
    "to-netcdf": (["to-netcdf"], 0),
}
SUFFIX = {"to-netcdf": ".nc"}


def periods(years):
    """The first half of the years and the second, as compare takes them."""
    half = 2000 + years // 2
    return {"a": f"2000-{half - 1}", "b": f"{half}-{2000 + years - 1}"}


def peak_kb(cie, data, command, out):
    # Each run in a child of its own, so that the children's peak is this run's.
    code = ("import resource, subprocess, sys; subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL); "
            "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    run = subprocess.run([sys.executable, "-c", code, cie, "--data", str(data)] + command + [str(out)],
                         check=True, capture_output=True, text=True)
    return int(run.stdout.strip())


def main(cie):
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        data = {}
        for years in (4, 16):
            data[years] = Path(tmp) / f"uv_{years}.nc"
            write(data[years], years)
        for name, (command, per_year) in COMMANDS.items():
            peaks = {}
            for years in (4, 16):
                out = Path(tmp) / f"{name}_{years}{SUFFIX.get(name, '.csv')}"
                peaks[years] = peak_kb(cie, data[years], [c.format(**periods(years)) for c in command], out)
                print(f"{name} over {years:2d} years ({data[years].stat().st_size / 1e6:.0f} MB of doses): "
                      f"peak {peaks[years] / 1024:.1f} MB")
            grew = (peaks[16] - peaks[4]) / 1024
            allowed = 8 + 12 * per_year / 2**20
            print(f"{name} grew by {grew:.1f} MB (allowed {allowed:.1f} MB)")
            failed = failed or grew > allowed
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
