# SPDX-License-Identifier: GPL-3.0-or-later
"""The data set of another grid the peer tests share, written by xarray: a
0.5 degree file of 10..60 N, 100..160 E over 2003-2010, latitudes north to
south, a noleap calendar, doses in J m-2 (variable uv) with gaps: a month
with 12 missing days, one with a run of 5, a few scattered days (the month
keeps its value), a whole year missing at some cells and two at others."""
import numpy as np
import xarray as xr

YEARS = range(2003, 2011)


def write(path):
    """The file at `path`."""
    rng = np.random.default_rng(23)
    lat = np.arange(59.75, 10.0, -0.5)
    lon = np.arange(100.25, 160.0, 0.5)
    time = xr.cftime_range(start="2003-01-01 12:00", end="2010-12-31 12:00", freq="D", calendar="noleap")
    doy = np.array([t.dayofyr for t in time], dtype=np.float32)
    season = 1.0 + 0.8 * np.sin(2 * np.pi * (doy - 80.0) / 365.0)
    south = (70.0 - lat) / 60.0
    dose = (1000.0 + 4000.0 * season[:, None, None] * south[None, :, None] *
            rng.uniform(0.6, 1.4, size=(len(time), len(lat), len(lon)))).astype(np.float32)
    years = np.array([t.year for t in time])
    months = np.array([t.month for t in time])
    days = np.array([t.day for t in time])
    def at(y, m, d0, d1):
        return np.where((years == y) & (months == m) & (days >= d0) & (days <= d1))[0]
    dose[at(2005, 3, 1, 12), 20:30, 40:50] = np.nan    # 12 missing days: no March 2005 there
    dose[at(2006, 7, 10, 14), 60:70, 10:20] = np.nan   # a run of 5: no July 2006 there
    dose[at(2007, 1, 3, 3), :40, :] = np.nan           # one day: January 2007 stays
    dose[at(2008, 9, 2, 5), 5:8, :] = np.nan           # a run of 4: September 2008 stays
    dose[np.where(years == 2009)[0], 90:, 100:] = np.nan  # a lost year: 7 of 8 still enough
    dose[np.where((years == 2004) | (years == 2010))[0], 95:, 110:] = np.nan  # too few years left there
    da = xr.DataArray(dose, dims=("time", "lat", "lon"), coords={"time": time, "lat": lat, "lon": lon},
                      name="uv", attrs={"units": "J m-2", "long_name": "daily erythemal UV dose"})
    da.lat.attrs.update(standard_name="latitude", units="degrees_north")
    da.lon.attrs.update(standard_name="longitude", units="degrees_east")
    da.to_dataset().to_netcdf(path, encoding={"uv": {"_FillValue": -9999.0, "dtype": "float32"},
                                              "time": {"units": "days since 2003-01-01", "calendar": "noleap"}})


def compare(what, ours, theirs, failures, rtol=1e-9):
    """Appends to `failures` where `ours` and `theirs` differ: in shape, in the
    cells missing on one side only, or by more than `rtol` relative."""
    ours = np.asarray(ours, dtype=float)
    theirs = np.asarray(theirs, dtype=float)
    if ours.shape != theirs.shape:
        failures.append(f"{what}: shape {ours.shape}, not {theirs.shape}")
        return
    if not np.array_equal(np.isnan(ours), np.isnan(theirs)):
        failures.append(f"{what}: {int((np.isnan(ours) != np.isnan(theirs)).sum())} cells missing on one side only")
        return
    if not np.allclose(ours, theirs, rtol=rtol, atol=0.0, equal_nan=True):
        worst = np.nanmax(np.abs(ours - theirs) / np.abs(theirs))
        failures.append(f"{what}: off by up to {worst:.3g} (relative)")
