#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A CF NetCDF file of daily doses on a grid of its own, for screenshots and
trying the window out: the whole globe at 0.5 degrees (720 x 360 cells)
over January 2020, longitudes 0..360, latitudes north to south, doses in
J m-2. The doses are a smooth made-up field, not a measurement: the noon
sun's height to the power 2.4, thinned by drifting bands of cloud.

    tools/sample_other_grid.py OUT.nc
"""
import sys

import netCDF4
import numpy as np


def main():
    out = sys.argv[1]
    lat = np.arange(89.75, -90.0, -0.5)
    lon = np.arange(0.25, 360.0, 0.5)
    days = 31
    with netCDF4.Dataset(out, "w") as f:
        f.createDimension("time", None)
        f.createDimension("lat", len(lat))
        f.createDimension("lon", len(lon))
        t = f.createVariable("time", "f8", ("time",))
        t.units = "days since 2020-01-01 12:00"
        t.calendar = "standard"
        y = f.createVariable("lat", "f4", ("lat",))
        y.units, y.standard_name = "degrees_north", "latitude"
        x = f.createVariable("lon", "f4", ("lon",))
        x.units, x.standard_name = "degrees_east", "longitude"
        uv = f.createVariable("uv", "f4", ("time", "lat", "lon"), fill_value=np.float32(-1.0), zlib=True,
                              complevel=1, chunksizes=(1, len(lat), len(lon)))
        uv.units = "J m-2"
        uv.long_name = "made-up daily erythemal UV dose (a sample, not a measurement)"
        f.title = "cie sample data on a grid of its own (made up)"
        y[:], x[:] = lat, lon
        phi = np.radians(lat)[:, None]
        lam = np.radians(lon)[None, :]
        for day in range(days):
            t[day] = day
            decl = np.radians(-23.44 * np.cos(2 * np.pi * (day + 10) / 365.0))
            height = np.clip(np.sin(phi) * np.sin(decl) + np.cos(phi) * np.cos(decl), 0, 1)
            cloud = 0.5 + 0.25 * np.sin(3 * lam + 0.3 * day + 2 * phi) * np.cos(5 * phi - 0.2 * day) \
                + 0.15 * np.sin(7 * lam - 4 * phi + 0.5 * day)
            uv[day] = (9000.0 * height ** 2.4 * (1.0 - 0.6 * np.clip(cloud, 0, 1))).astype(np.float32)


if __name__ == "__main__":
    main()
