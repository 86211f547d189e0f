#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""cie climatology on a data set of its own grid against CDO and xarray.
xarray writes a 0.5 degree file of 10..60 N, 100..160 E over 2003-2010,
latitudes north to south, a noleap calendar, doses in J m-2 with gaps: a
month with 12 missing days, one with a run of 5, a few scattered days (the
month keeps its value) and a whole year missing at some cells (a normal of
too few years). Our mean daily doses per month must be `cdo ymonmean`'s
where every year has every day of the month; mean daily doses, monthly and
annual sums, minima, maxima and the years used must be those the rules
give when worked out with xarray's groupby("time.month") everywhere.
A missing cdo or xarray fails the test.

    other_grid_climatology.py CIE
"""
import math
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
import xarray as xr

YEARS = range(2003, 2011)
MIN_YEARS = math.ceil(0.8 * len(YEARS) - 1e-9)


def write(path):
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


def longest_run(missing):
    """The longest run of missing days along the first axis."""
    run = np.zeros(missing.shape[1:], dtype=int)
    longest = np.zeros_like(run)
    for day in missing:
        run = (run + 1) * day
        longest = np.maximum(longest, run)
    return longest


def by_rules(path):
    """The normals by the rules, from xarray's months of each year."""
    uv = xr.open_dataset(path, use_cftime=True).uv.sortby("lat") * 0.001
    per_year = []
    for year in YEARS:
        months = {}
        for month, days in uv.sel(time=uv.time.dt.year == year).groupby("time.month"):
            missing = days.isnull().values
            length = days.sizes["time"]
            complete = (missing.sum(axis=0) <= 10) & (longest_run(missing) <= 4)
            mean = days.mean("time", skipna=True).values
            months[month] = dict(complete=complete, mean=mean, sum=mean * length,
                                 min=days.min("time").values, max=days.max("time").values)
        per_year.append(months)
    out = {}
    for month in range(1, 13):
        complete = np.stack([y[month]["complete"] for y in per_year])
        count = complete.sum(axis=0)
        def over(field, how):
            values = np.stack([np.where(y[month]["complete"], y[month][field], np.nan) for y in per_year])
            return np.where(count >= MIN_YEARS, how(values, axis=0), np.nan)
        out[month] = dict(years=count, mean=over("mean", np.nanmean), sum=over("sum", np.nanmean),
                          min=over("min", np.nanmin), max=over("max", np.nanmax))
    whole = np.stack([np.all([y[m]["complete"] for m in range(1, 13)], axis=0) for y in per_year])
    annual = np.stack([sum(y[m]["sum"] for m in range(1, 13)) for y in per_year])
    count = whole.sum(axis=0)
    out[0] = dict(years=count, sum=np.where(count >= MIN_YEARS, np.nanmean(np.where(whole, annual, np.nan), axis=0),
                                            np.nan))
    out[0]["mean"] = out[0]["sum"] / 365.0
    return out, uv


def compare(what, ours, theirs, failures, rtol=1e-9):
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


def main(cie):
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "uv_0.5deg.nc"
        write(path)
        ours_path = Path(tmp) / "normals.nc"
        run = subprocess.run([cie, "--data", str(path), "climatology", str(ours_path)], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stderr, file=sys.stderr)
            return 1
        cdo_path = Path(tmp) / "ymonmean.nc"
        subprocess.run(["cdo", "-s", "ymonmean", str(path), str(cdo_path)], check=True)
        ours = xr.open_dataset(ours_path)
        cdo = xr.open_dataset(cdo_path, use_cftime=True).uv.sortby("lat") * 0.001
        rules, uv = by_rules(path)

        if not (np.array_equal(ours.lat.values, uv.lat.values) and np.array_equal(ours.lon.values, uv.lon.values)):
            failures.append("the grid is not the data set's")
        if not np.allclose(ours.lat_bnds.values[:, 1] - ours.lat_bnds.values[:, 0], 0.5):
            failures.append("latitude bounds are not 0.5 degrees apart")
        # Every year has every day of the month: where no day of the month is missing in any year.
        whole = uv.notnull().groupby("time.month").all("time")
        for month in range(1, 13):
            mine = ours.mean_daily_dose.isel(time=month - 1).values
            full = whole.sel(month=month).values
            compare(f"month {month} mean daily dose against cdo ymonmean", np.where(full, mine, np.nan),
                    np.where(full, cdo.isel(time=month - 1).values, np.nan), failures, rtol=1e-6)
            if full.sum() < full.size // 2:
                failures.append(f"month {month}: too few cells every year has whole ({int(full.sum())})")
            r = rules[month]
            compare(f"month {month} years", ours.years.isel(time=month - 1).values, r["years"], failures)
            compare(f"month {month} mean daily dose", mine, r["mean"], failures, rtol=1e-6)
            compare(f"month {month} mean monthly sum", ours.mean_monthly_sum.isel(time=month - 1).values, r["sum"],
                    failures, rtol=1e-6)
            compare(f"month {month} min", ours.min_daily_dose.isel(time=month - 1).values, r["min"], failures, 1e-6)
            compare(f"month {month} max", ours.max_daily_dose.isel(time=month - 1).values, r["max"], failures, 1e-6)
        compare("annual years", ours.annual_years.values, rules[0]["years"], failures)
        compare("mean annual sum", ours.mean_annual_sum.values, rules[0]["sum"], failures, rtol=1e-6)
        compare("annual mean daily dose (noleap: 365 days)", ours.annual_mean_daily_dose.values, rules[0]["mean"],
                failures, rtol=1e-6)
        if not np.isnan(ours.mean_monthly_sum.values).any():
            failures.append("no normal is missing: the cells of too few years were not seen")
    for f in failures:
        print("FAILED:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
