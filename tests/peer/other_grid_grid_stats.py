#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""cie grid-stats on a data set of its own grid against CDO and xarray, on
the 0.5 degree file of other_grid_file.py (10..60 N, 100..160 E over
2003-2010, latitudes north to south, a noleap calendar, doses in J m-2
with gaps, a whole year missing at some cells), one cell made empty over
the whole span. The table's rules pool every valid dose (> 0) of a month
over the years: its mean daily dose, minimum and maximum must be
`cdo ymonmean`'s, `ymonmin`'s and `ymonmax`'s, and the span's `timmean`'s,
`timmin`'s and `timmax`'s; the span's sum is `cdo timsum` over the span's 8
years, missing ones included; a month's sum is the sum of its valid doses
over the years whose day 1 of the month held one (undivided when none did),
which xarray works out. The CSV holds the same figures at the file's own
coordinates, latitude then longitude ascending, a cell without a dose
empty. A missing cdo or xarray fails the test.

    other_grid_grid_stats.py CIE
"""
import csv
import functools
import os
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
import xarray as xr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from other_grid_file import YEARS, compare as compare_at, write  # noqa: E402

# The table's figures are floats of converted J m-2 doses: a float's few ulps.
compare = functools.partial(compare_at, rtol=1e-6)

EMPTY = (3, 7)  # (lat, lon) indexes, north to south as the file has them, of the cell without a dose


def cdo(operator, path, tmp):
    out = Path(tmp) / f"{operator}.nc"
    subprocess.run(["cdo", "-s", operator, str(path), str(out)], check=True)
    return xr.open_dataset(out, use_cftime=True).uv.sortby("lat").values * 0.001


def month_sums(uv):
    """Each month's sum of valid doses over the span divided by the years
    whose day 1 of the month held one; undivided where none did."""
    valid = uv.where(uv > 0).astype("float64")
    sums, ones = [], []
    for month in range(1, 13):
        days = valid.sel(time=valid.time.dt.month == month)
        sums.append(days.sum("time", min_count=1).values)
        ones.append(days.sel(time=days.time.dt.day == 1).notnull().sum("time").values)
    sums, ones = np.stack(sums), np.stack(ones)
    return np.where(ones > 0, sums / np.maximum(ones, 1), sums)


def main(cie):
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "uv_0.5deg.nc"
        write(Path(tmp) / "fixture.nc")
        ds = xr.open_dataset(Path(tmp) / "fixture.nc", use_cftime=True).load()
        ds.uv[:, EMPTY[0], EMPTY[1]] = np.nan
        ds.to_netcdf(path, encoding={"uv": {"_FillValue": -9999.0, "dtype": "float32"},
                                     "time": {"units": "days since 2003-01-01", "calendar": "noleap"}})
        nc, table = Path(tmp) / "stats.nc", Path(tmp) / "stats.csv"
        for out in (nc, table):
            run = subprocess.run([cie, "--data", str(path), "grid-stats", str(out)], capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stderr, file=sys.stderr)
                return 1
        ours = xr.open_dataset(nc)
        uv = xr.open_dataset(path, use_cftime=True).uv.sortby("lat") * 0.001
        if not (np.array_equal(ours.lat.values, uv.lat.values) and np.array_equal(ours.lon.values, uv.lon.values)):
            failures.append("the grid is not the data set's")

        mean, low, high = cdo("ymonmean", path, tmp), cdo("ymonmin", path, tmp), cdo("ymonmax", path, tmp)
        sums = month_sums(uv)
        for month in range(1, 13):
            at = month - 1
            compare(f"month {month} mean daily dose against cdo ymonmean", ours.avg_daily_sum.isel(time=at), mean[at],
                    failures)
            compare(f"month {month} min against cdo ymonmin", ours.min_daily_sum.isel(time=at), low[at], failures)
            compare(f"month {month} max against cdo ymonmax", ours.max_daily_sum.isel(time=at), high[at], failures)
            compare(f"month {month} sum over the years of a valid day 1", ours.avg_monthly_sum.isel(time=at),
                    sums[at], failures)
        compare("span mean daily dose against cdo timmean", ours.period_avg_daily_sum, cdo("timmean", path, tmp)[0],
                failures)
        compare("span min against cdo timmin", ours.period_min_daily_sum, cdo("timmin", path, tmp)[0], failures)
        compare("span max against cdo timmax", ours.period_max_daily_sum, cdo("timmax", path, tmp)[0], failures)
        compare("span sum against cdo timsum / 8 years", ours.avg_annual_sum, cdo("timsum", path, tmp)[0] / len(YEARS),
                failures)
        # The table's divisor is not a count of complete years: somewhere it
        # must differ from a mean over the years that hold the month.
        held = uv.where(uv > 0).groupby("time.year").sum("time", min_count=1).notnull().sum("year").values
        if np.all(held == len(YEARS)):
            failures.append("every cell holds every year: the span's divisor is not put to the test")
        empty = ours.avg_monthly_sum.values[:, len(uv.lat) - 1 - EMPTY[0], EMPTY[1]]
        if not np.isnan(empty).all():
            failures.append(f"the empty cell has sums {empty}")

        with open(table, newline="") as f:
            lines = [line for line in f if not line.startswith("#")]
        rows = list(csv.DictReader(lines, delimiter=";"))
        lats, lons = uv.lat.values, uv.lon.values
        if len(rows) != len(lats) * len(lons) * 13:
            failures.append(f"the CSV has {len(rows)} rows, not {len(lats) * len(lons) * 13}")
        else:
            got = [(float(r["lat"]), float(r["lon"]), int(r["month"])) for r in rows]
            want = [(la, lo, m) for la in lats for lo in lons for m in list(range(1, 13)) + [0]]
            if got != want:
                failures.append("the CSV's cells are not the file's coordinates, latitude then longitude ascending")
            for name, var, span in (("avg_monthly_sum", "avg_monthly_sum", "avg_annual_sum"),
                                    ("avg_daily_sum", "avg_daily_sum", "period_avg_daily_sum"),
                                    ("min_daily_sum", "min_daily_sum", "period_min_daily_sum"),
                                    ("max_daily_sum", "max_daily_sum", "period_max_daily_sum")):
                text = np.array([float(r[name]) if r[name] else np.nan for r in rows]).reshape(len(lats), len(lons), 13)
                nc_values = np.concatenate([np.moveaxis(ours[var].values, 0, -1), ours[span].values[..., None]], -1)
                if not np.array_equal(np.isnan(text), np.isnan(nc_values)) or \
                        np.nanmax(np.abs(text - nc_values)) > 0.5e-5 + 1e-9 * np.nanmax(np.abs(nc_values)):
                    failures.append(f"the CSV's {name} is not the NetCDF's to 5 decimals")
    for f in failures:
        print("FAILED:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
