#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The whole-grid statistics, a region's statistics and daily doses, and the
trends of `cie`, computed with xarray on a Dask cluster from the CF NetCDF
files that `cie to-netcdf` writes (one, or many joined along time). It writes
the same files as the `cie` subcommands of the same names.

    cie_dask.py [--scheduler ADDRESS | --workers N] INPUT.nc [INPUT.nc ...] COMMAND ...

    COMMAND:  grid-stats OUT.nc
              region-stats OUT.csv --region S..N,W..E
              region-daily OUT.csv --region S..N,W..E
              trend OUT.csv [--lat N --lon E | --region S..N,W..E]

The span of years is that of the files' time axis. Only doses > 0 count;
the rules of the monthly figures are those of the window's statistics table
(an average monthly sum is divided by the years whose day 1 of the month held
a dose, the annual sum by every year of the span).
"""
import argparse
import math
import os
import re
import sys
import warnings

import numpy as np
import xarray as xr
from dask.distributed import Client, LocalCluster
from scipy import stats as scistats

FIRST_LAT, LAST_LAT, FIRST_LON, LAST_LON = 31, 80, -25, 35
PER_DECADE = 10.0


# ---- arguments -------------------------------------------------------------

def parse_region(text):
    m = re.fullmatch(r"(-?\d+)\.\.(-?\d+),(-?\d+)\.\.(-?\d+)", text)
    if not m:
        raise argparse.ArgumentTypeError(f"--region takes S..N,W..E in whole degrees, such as 45..55,5..15, not '{text}'")
    s, n, w, e = map(int, m.groups())
    for lat in (s, n):
        if not FIRST_LAT <= lat <= LAST_LAT:
            raise argparse.ArgumentTypeError(f"--region {text}: latitude {lat} is outside {FIRST_LAT}..{LAST_LAT}")
    for lon in (w, e):
        if not FIRST_LON <= lon <= LAST_LON:
            raise argparse.ArgumentTypeError(f"--region {text}: longitude {lon} is outside {FIRST_LON}..{LAST_LON}")
    if s > n or w > e:
        raise argparse.ArgumentTypeError(f"--region {text}: give the south and west edges first")
    return s, n, w, e


def parse_arguments(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    where = p.add_mutually_exclusive_group()
    where.add_argument("--scheduler", help="address of a running Dask scheduler, such as tcp://host:8786")
    where.add_argument("--workers", type=int, default=4, help="workers of a local cluster (default 4)")
    p.add_argument("inputs", nargs="+", metavar="INPUT.nc")
    p.add_argument("command", choices=["grid-stats", "region-stats", "region-daily", "trend"])
    p.add_argument("out", metavar="OUT")
    p.add_argument("--region", type=parse_region)
    p.add_argument("--lat", type=int)
    p.add_argument("--lon", type=int)
    # The inputs and the command share the positional words: split them here.
    words = [a for a in argv]
    try:
        at = next(i for i, a in enumerate(words) if a in ("grid-stats", "region-stats", "region-daily", "trend"))
    except StopIteration:
        p.error("give a COMMAND: grid-stats, region-stats, region-daily or trend")
    args = p.parse_args(words)
    args.inputs = [a for a in words[:at] if a.endswith(".nc")]
    if args.command.startswith("region") and args.region is None:
        p.error(f"{args.command} needs --region S..N,W..E")
    if (args.lat is None) != (args.lon is None):
        p.error("give both --lat and --lon for a cell")
    if args.lat is not None and not (FIRST_LAT <= args.lat <= LAST_LAT and FIRST_LON <= args.lon <= LAST_LON):
        p.error(f"--lat {args.lat} --lon {args.lon} is outside the grid")
    return args


# ---- the figures -------------------------------------------------------------

def open_doses(inputs):
    """Daily doses in 64 bits, NaN where there is no valid (> 0) dose."""
    if len(inputs) == 1:
        ds = xr.open_dataset(inputs[0], chunks={"time": 366})
    else:
        ds = xr.open_mfdataset(inputs, combine="by_coords", chunks={"time": 366}, parallel=True)
    dose = ds["dose"].astype("float64")
    return dose.where(dose > 0)


def month_figures(v):
    """The record of the statistics for every place of `v` (dims time, ...):
    raw month sums, counts, MonthYears, minima and maxima, and the totals."""
    valid = v.notnull()
    months = v["time"].dt.month
    first_days = v["time"].dt.day == 1
    return {
        "month_sum": v.groupby(months).sum("time"),
        "month_count": valid.groupby(months).sum("time"),
        "month_years": valid.where(first_days, False).groupby(months).sum("time"),
        "month_min": v.groupby(months).min("time"),
        "month_max": v.groupby(months).max("time"),
        "total_sum": v.sum("time"),
        "total_count": valid.sum("time"),
        "total_min": v.min("time"),
        "total_max": v.max("time"),
    }


def finish(f, year_count):
    """Sums into averages as the statistics table does, each guarded by its count."""
    count, years = f["month_count"], f["month_years"]
    f["month_avg"] = (f["month_sum"] / count).where(count > 0, 0.0).astype("float32")
    f["month_sum"] = (f["month_sum"] / years).where(years > 0, f["month_sum"])
    f["total_avg"] = (f["total_sum"] / f["total_count"]).where(f["total_count"] > 0, 0.0).astype("float32")
    if year_count > 0:
        f["total_sum"] = f["total_sum"] / year_count
    return f


def year_count(v):
    years = v["time"].dt.year
    return int(years.max()) - int(years.min()) + 1


def region_daily(v, region):
    s, n, w, e = region
    box = v.sel(lat=slice(s, n), lon=slice(w, e))
    weights = np.cos(np.deg2rad(box["lat"])) * xr.ones_like(box["lon"])
    valid = box.notnull()
    total = (box.fillna(0) * weights).sum(("lat", "lon"))
    weight = (valid * weights).sum(("lat", "lon"))
    # Kept as 32-bit floats, like a dose of the grid.
    return (total / weight).where(weight > 0).astype("float32").astype("float64")


def yearly_sums(v):
    """Each year's sum of the valid doses per month (dims year, month, ...)
    and over the year; NaN where the year counted none."""
    years, months = v["time"].dt.year, v["time"].dt.month
    key = years * 100 + months
    per_month = v.groupby(key.rename("ym")).sum("time", min_count=1)
    ym = per_month["ym"].values
    per_month = per_month.assign_coords(year=("ym", ym // 100), month=("ym", ym % 100))
    per_month = per_month.set_index(ym=["year", "month"]).unstack("ym")
    annual = v.groupby(years.rename("year")).sum("time", min_count=1)
    return per_month, annual


def trend_of_series(x, y):
    """Values, least-squares slope and its 95 % interval, Theil-Sen slope and
    the Mann-Kendall p-value of one series (NaN for no value)."""
    keep = ~np.isnan(y)
    x, y = x[keep], y[keep]
    n = len(y)
    out = np.full(6, np.nan)
    out[0] = n
    if n < 2:
        return out
    xm, ym = x.mean(), y.mean()
    sxx, sxy, syy = ((x - xm) ** 2).sum(), ((x - xm) * (y - ym)).sum(), ((y - ym) ** 2).sum()
    slope = sxy / sxx
    out[1] = slope * PER_DECADE
    if n > 2:
        se = math.sqrt(max(0.0, syy - slope * sxy) / (n - 2) / sxx)
        half = scistats.t.ppf(0.975, n - 2) * se
        out[2], out[3] = (slope - half) * PER_DECADE, (slope + half) * PER_DECADE
    i, j = np.triu_indices(n, 1)
    out[4] = np.median((y[j] - y[i]) / (x[j] - x[i])) * PER_DECADE
    s = np.sign(y[j] - y[i]).sum()
    _, ties = np.unique(y, return_counts=True)
    var = (n * (n - 1) * (2 * n + 5) - (ties * (ties - 1) * (2 * ties + 5)).sum()) / 18.0
    if var > 0:
        out[5] = math.erfc(abs(s) / math.sqrt(var) / math.sqrt(2))
    return out


def trends(sums):
    """trend_of_series over the year axis of every place, on the workers."""
    x = sums["year"].values.astype(float)
    return xr.apply_ufunc(
        lambda y: trend_of_series(x, y), sums.chunk({"year": -1}),
        input_core_dims=[["year"]], output_core_dims=[["figure"]], vectorize=True,
        dask="parallelized", output_dtypes=[float], dask_gufunc_kwargs={"output_sizes": {"figure": 6}})


# ---- the files -------------------------------------------------------------

def number(x):
    """Shortest round-trip text, as cie writes it; integers without a point."""
    x = float(x)
    if math.isnan(x):
        return ""
    return str(int(x)) if x == int(x) and abs(x) < 1e15 else repr(x)


def float32_text(x):
    x = float(x)
    return "" if math.isnan(x) else number(np.float32(x)) if float(np.float32(x)) == int(x) else str(np.float32(x))


def write_region_stats(path, f):
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("month,avg_monthly_sum,avg_daily_sum,min_daily_sum,max_daily_sum\n")
        for m in range(1, 13):
            if int(f["month_count"].sel(month=m)) == 0:
                out.write(f"{m},,,,\n")
                continue
            out.write(f"{m},{number(f['month_sum'].sel(month=m))},{float32_text(f['month_avg'].sel(month=m))},"
                      f"{float32_text(f['month_min'].sel(month=m))},{float32_text(f['month_max'].sel(month=m))}\n")
        if int(f["total_count"]) == 0:
            out.write("YEAR,,,,\n")
        else:
            out.write(f"YEAR,{number(f['total_sum'])},{float32_text(f['total_avg'])},"
                      f"{float32_text(f['total_min'])},{float32_text(f['total_max'])}\n")


def write_region_daily(path, daily):
    times = daily["time"].values.astype("datetime64[D]")
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write("year,month,day,dose\n")
        for t, d in zip(times, daily.values):
            y, m, dd = str(t).split("-")
            out.write(f"{int(y)},{int(m)},{int(dd)},{float32_text(d)}\n")


TREND_FIELDS = "month,values,ls_slope_per_decade,ls_slope_low,ls_slope_high,theil_sen_per_decade,mann_kendall_p"


def trend_row(label, fig):
    return label + "," + str(int(fig[0])) + "," + ",".join(number(v) for v in fig[1:]) + "\n"


def write_trends(path, monthly, annual, grid):
    """`monthly` (month, [lat, lon,] figure), `annual` ([lat, lon,] figure)."""
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(("lat,lon," if grid else "") + TREND_FIELDS + "\n")
        if not grid:
            for m in range(1, 13):
                out.write(trend_row(str(m), monthly.sel(month=m).values))
            out.write(trend_row("YEAR", annual.values))
            return
        mv, av = monthly.transpose("lat", "lon", "month", "figure").values, annual.transpose("lat", "lon", "figure").values
        lats, lons = monthly["lat"].values, monthly["lon"].values
        for i, lat in enumerate(lats):
            for j, lon in enumerate(lons):
                place = f"{int(lat)},{int(lon)},"
                for k in range(12):
                    out.write(place + trend_row(str(k + 1), mv[i, j, k]))
                out.write(place + trend_row("YEAR", av[i, j]))


def write_grid_stats(path, f, first_year, last_year, source):
    fill = {"zlib": True, "complevel": 4, "shuffle": True}
    counted_m, counted_t = f["month_count"] > 0, f["total_count"] > 0
    ds = xr.Dataset({
        "avg_monthly_sum": f["month_sum"].where(counted_m),
        "avg_daily_sum": f["month_avg"].where(counted_m).astype("float32"),
        "min_daily_sum": f["month_min"].where(counted_m).astype("float32"),
        "max_daily_sum": f["month_max"].where(counted_m).astype("float32"),
        "avg_annual_sum": f["total_sum"].where(counted_t),
        "period_avg_daily_sum": f["total_avg"].where(counted_t).astype("float32"),
        "period_min_daily_sum": f["total_min"].where(counted_t).astype("float32"),
        "period_max_daily_sum": f["total_max"].where(counted_t).astype("float32"),
    })
    ds = ds.transpose("month", "lat", "lon")
    for name in ds.data_vars:
        ds[name].attrs = {"units": "kJ m-2"}
    # A climatology as cie writes it: time(12) at the middle of each month of
    # the first year, bounded by that month's first day in the first year and
    # the next month's first day in the last year, in days since 1958-01-01.
    def day(year, month):
        year, month = (year + 1, 1) if month == 13 else (year, month)
        return float((np.datetime64(f"{year:04d}-{month:02d}-01") - np.datetime64("1958-01-01")).astype(int))
    times = [(day(first_year, m) + day(first_year, m + 1)) / 2 for m in range(1, 13)]
    bounds = [[day(first_year, m), day(last_year, m + 1)] for m in range(1, 13)]
    ds = ds.drop_vars("month").rename({"month": "time"})
    ds = ds.assign_coords(time=("time", times))
    ds["climatology_bounds"] = (("time", "nv"), np.array(bounds))
    for axis in ("lat", "lon"):
        ds[axis].attrs.pop("bounds", None)  # the cell bounds are not copied
    ds["time"].attrs = {"standard_name": "time", "units": "days since 1958-01-01", "calendar": "standard", "axis": "T",
                        "climatology": "climatology_bounds"}
    encoding = {n: dict(fill) for n in ds.data_vars if n != "climatology_bounds"}
    encoding.update({c: {"_FillValue": None} for c in ("lat", "lon", "time", "climatology_bounds")})
    ds.attrs = {"Conventions": "CF-1.8", "first_year": np.int32(first_year), "last_year": np.int32(last_year),
                "history": "Written by tools/dask/cie_dask.py grid-stats", "source": source}
    ds.to_netcdf(path, format="NETCDF4", encoding=encoding)


# ---- the run -------------------------------------------------------------

def run(args):
    v = open_doses(args.inputs)
    first_year, last_year = int(v["time"].dt.year.min()), int(v["time"].dt.year.max())
    if args.command == "grid-stats":
        f = finish({k: x.compute() for k, x in month_figures(v).items()}, year_count(v))
        write_grid_stats(args.out, f, first_year, last_year, " ".join(args.inputs))
        return
    if args.command in ("region-stats", "region-daily") or args.region is not None:
        series = region_daily(v, args.region).persist()
    elif args.lat is not None:
        series = v.sel(lat=args.lat, lon=args.lon)
    else:
        series = v
    if args.command == "region-daily":
        write_region_daily(args.out, series.compute())
    elif args.command == "region-stats":
        f = finish({k: x.compute() for k, x in month_figures(series.astype("float32").astype("float64")).items()},
                   year_count(v))
        write_region_stats(args.out, f)
    else:
        per_month, annual = yearly_sums(series)
        monthly_t, annual_t = trends(per_month).compute(), trends(annual).compute()
        write_trends(args.out, monthly_t, annual_t, grid="lat" in monthly_t.dims)


def main(argv):
    args = parse_arguments(argv)
    # Cells of polar night have no minimum: said once here, not by every worker.
    os.environ["PYTHONWARNINGS"] = "ignore::RuntimeWarning"
    warnings.simplefilter("ignore", RuntimeWarning)
    if args.scheduler:
        client = Client(args.scheduler)
    else:
        client = Client(LocalCluster(n_workers=args.workers, threads_per_worker=1, dashboard_address=None))
    with client:
        run(args)


if __name__ == "__main__":
    main(sys.argv[1:])
