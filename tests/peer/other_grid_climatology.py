#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""cie climatology on a data set of its own grid against CDO and xarray,
on the 0.5 degree file of other_grid_file.py (xarray's: 10..60 N,
100..160 E over 2003-2010, latitudes north to south, a noleap calendar,
doses in J m-2 with gaps: a month with 12 missing days, one with a run of
5, a few scattered days (the month keeps its value) and a whole year
missing at some cells (a normal of too few years)). Our mean daily doses
per month must be `cdo ymonmean`'s where every year has every day of the month; mean daily doses, monthly and
annual sums, minima, maxima and the years used must be those the rules
give when worked out with xarray's groupby("time.month") everywhere.
A missing cdo or xarray fails the test.

    other_grid_climatology.py CIE
"""
import math
import os
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
import xarray as xr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from other_grid_file import YEARS, compare, write  # noqa: E402

MIN_YEARS = math.ceil(0.8 * len(YEARS) - 1e-9)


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
