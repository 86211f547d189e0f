#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The CF grid source against xarray: xarray writes a 0.5 degree file the
way climate data often comes (latitudes north to south, longitudes 0..360,
a noleap calendar, doses in J m-2 with a _FillValue), and the doses the
source reads (cf_source_dump) are xarray's own, turned to kJ/m2 on the grid
sorted south to north and -180..180, missing ones 0.

    cf_source_xarray.py CF_SOURCE_DUMP
"""
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
import xarray as xr


def write(path):
    rng = np.random.default_rng(7)
    lat = np.arange(59.75, 35.0, -0.5)
    lon = np.arange(0.25, 360.0, 0.5)
    # Across 28 February, where the noleap calendar has no 29th, stamped at noon.
    time = xr.cftime_range(start="2001-02-20 12:00", periods=16, freq="D", calendar="noleap")
    dose = rng.uniform(100.0, 6000.0, size=(len(time), len(lat), len(lon))).astype(np.float32)
    dose[3, 10, 100] = np.nan
    dose[7, :, 5] = np.nan
    da = xr.DataArray(dose, dims=("time", "lat", "lon"), coords={"time": time, "lat": lat, "lon": lon},
                      name="uv", attrs={"units": "J m-2", "long_name": "daily erythemal UV dose"})
    da.lat.attrs.update(standard_name="latitude", units="degrees_north")
    da.lon.attrs.update(standard_name="longitude", units="degrees_east")
    da.to_dataset().to_netcdf(path, encoding={"uv": {"_FillValue": -9999.0, "dtype": "float32"},
                                              "time": {"units": "days since 2001-01-01", "calendar": "noleap"}})


def expected(path):
    ds = xr.open_dataset(path, use_cftime=True)
    uv = ds.uv.assign_coords(lon=((ds.lon + 180.0) % 360.0) - 180.0).sortby("lon").sortby("lat")
    kj = (uv * 0.001).fillna(0.0).astype(np.float32)
    days = [t.strftime("%Y-%m-%d") for t in ds.time.values]
    # [day][lon][lat]: latitudes fastest.
    return days, kj.lat.values, kj.lon.values, kj.transpose("time", "lon", "lat").values


def main(dump):
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "uv_0.5deg.nc"
        write(path)
        days, lat, lon, doses = expected(path)
        out = subprocess.run([dump, str(path)], capture_output=True, text=True)
        if out.returncode != 0:
            print(out.stderr, file=sys.stderr)
            return 1
    lines = out.stdout.splitlines()
    head = dict(line.split(" ", 1) for line in lines[:6])
    if head["variable"] != "uv" or head["units"] != "J m-2" or float(head["factor"]) != 0.001:
        failures.append(f"description {head}")
    if head["calendar"] != "noleap":
        failures.append(f"calendar {head['calendar']}")
    got_lat = np.array(head["lat"].split(), dtype=float)
    got_lon = np.array(head["lon"].split(), dtype=float)
    if not np.allclose(got_lat, lat) or not np.allclose(got_lon, lon):
        failures.append("grid differs")
    rows = lines[6:]
    if [r.split(" ", 1)[0] for r in rows] != days:
        failures.append(f"days {[r.split(' ', 1)[0] for r in rows]} against {days}")
    for t, r in enumerate(rows):
        got = np.array(r.split()[1:], dtype=np.float64)
        want = doses[t].reshape(-1).astype(np.float64)
        if got.shape != want.shape or not np.allclose(got, want, rtol=1e-6, atol=0.0):
            bad = np.flatnonzero(~np.isclose(got, want, rtol=1e-6, atol=0.0)) if got.shape == want.shape else []
            failures.append(f"day {days[t]}: {len(bad)} doses differ, first at {bad[:3]}")
    if "2001-02-28" not in days or "2001-03-01" not in days or "2001-02-29" in days:
        failures.append("noleap days")
    for f in failures:
        print("cf_source_xarray:", f, file=sys.stderr)
    if not failures:
        print(f"cf_source_xarray: {len(days)} days x {len(lat)} x {len(lon)} cells agree with xarray")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
