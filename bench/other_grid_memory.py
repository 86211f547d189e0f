#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The peak memory of cie climatology on a data set of another grid, over
4 and over 16 years of the same 0.5 degree grid (60 x 120 cells): the
climatology reads a slab of days at a time, so the longer series must not
need more memory beyond the reader's list of days (12 bytes a day). Prints
both peaks; fails when the long run needs 8 MB more than the short one.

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


def peak_kb(cie, data, out):
    # Each run in a child of its own, so that the children's peak is this run's.
    code = ("import resource, subprocess, sys; subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL); "
            "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
    run = subprocess.run([sys.executable, "-c", code, cie, "--data", str(data), "climatology", str(out)],
                         check=True, capture_output=True, text=True)
    return int(run.stdout.strip())


def main(cie):
    with tempfile.TemporaryDirectory() as tmp:
        peaks = {}
        for years in (4, 16):
            data = Path(tmp) / f"uv_{years}.nc"
            write(data, years)
            peaks[years] = peak_kb(cie, data, Path(tmp) / f"normals_{years}.nc")
            print(f"{years:2d} years ({data.stat().st_size / 1e6:.0f} MB of doses): peak {peaks[years] / 1024:.1f} MB")
    grew = (peaks[16] - peaks[4]) / 1024
    print(f"grew by {grew:.1f} MB")
    return 1 if grew > 8 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
