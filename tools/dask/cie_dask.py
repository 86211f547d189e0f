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
import datetime
import math
import os
import re
import shutil
import sys
import tempfile
import warnings

import numpy as np
import xarray as xr
import netCDF4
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
    args.inputs = []
    before = iter(words[:at])
    for word in before:
        if word in ("--scheduler", "--workers"):
            next(before, None)  # its value
        elif not word.startswith("--"):
            if not word.lower().endswith(".nc"):
                p.error(f"{word} is no NetCDF file (INPUT.nc, .nc in any case)")
            # The workers open the files, each in a folder of its own: the
            # names they get are absolute.
            args.inputs.append(os.path.abspath(word))
    if not args.inputs:
        p.error("give at least one INPUT.nc")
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


def replace_file(path, write):
    """Writes `path` complete or not at all: `write(temp)` fills a file in a
    private folder beside `path` (netcdf-c opens by name, so no one else's
    file or link can stand there), which then takes the name in one rename.
    On any error the folder goes and an older file stays as it was."""
    path = os.path.abspath(path)
    folder = tempfile.mkdtemp(prefix="." + os.path.basename(path) + ".", dir=os.path.dirname(path))
    temp = os.path.join(folder, "part")
    try:
        write(temp)
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(temp, 0o666 & ~umask)
        fd = os.open(temp, os.O_RDONLY)
        try:
            os.fsync(fd)
        finally:
            os.close(fd)
        os.replace(temp, path)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def replace_text(path, write_lines):
    """A CSV file by replace_file: UTF-8, LF line ends."""
    def write(temp):
        with open(temp, "w", encoding="utf-8", newline="\n") as out:
            write_lines(out)
    replace_file(path, write)


def write_region_stats(path, f):
    def lines(out):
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
    replace_text(path, lines)


def write_region_daily(path, daily):
    times = daily["time"].values.astype("datetime64[D]")

    def lines(out):
        out.write("year,month,day,dose\n")
        for t, d in zip(times, daily.values):
            y, m, dd = str(t).split("-")
            out.write(f"{int(y)},{int(m)},{int(dd)},{float32_text(d)}\n")
    replace_text(path, lines)


TREND_FIELDS = "month,values,ls_slope_per_decade,ls_slope_low,ls_slope_high,theil_sen_per_decade,mann_kendall_p"


def trend_row(label, fig):
    return label + "," + str(int(fig[0])) + "," + ",".join(number(v) for v in fig[1:]) + "\n"


def write_trends(path, monthly, annual, grid):
    """`monthly` (month, [lat, lon,] figure), `annual` ([lat, lon,] figure)."""
    def lines(out):
        out.write(("lat,lon," if grid else "") + TREND_FIELDS + "\n")
        if not grid:
            for m in range(1, 13):
                out.write(trend_row(str(m), monthly.sel(month=m).values))
            out.write(trend_row("YEAR", annual.values))
            return
        mv = monthly.transpose("lat", "lon", "month", "figure").values
        av = annual.transpose("lat", "lon", "figure").values
        lats, lons = monthly["lat"].values, monthly["lon"].values
        for i, lat in enumerate(lats):
            for j, lon in enumerate(lons):
                place = f"{int(lat)},{int(lon)},"
                for k in range(12):
                    out.write(place + trend_row(str(k + 1), mv[i, j, k]))
                out.write(place + trend_row("YEAR", av[i, j]))
    replace_text(path, lines)


# What cie's grid-stats file says of itself, word for word: the same file
# whichever path computed it.
SOURCE = ("Gridded climatology of daily erythemally weighted (CIE) UV doses over Europe, 31..80 N, 25 W..35 E on "
          "a 1 degree grid, read from its plain-text year files for {span}")
REFERENCES = ("The data set and its year files: section \"The data\" of /usr/share/doc/cie-daily-sums/README.md; the "
              "figures and this file: cie(1) and the README's sections on the command line and the NetCDF files")
GRID_STATS_COMMENT = (
    "Only daily doses greater than 0 count. An average monthly sum is the sum of a month's doses over the "
    "years divided by the number of years whose first day of that month held a dose (undivided when there "
    "is none); the average annual sum is divided by the number of years of the span, missing year files "
    "included. A month without any dose at a cell holds _FillValue.")
# name, type, long_name, cell_methods; the monthly figures over (time, lat,
# lon), the period's over (lat, lon).
MONTH_FIGURES = [
    ("avg_monthly_sum", "f8", "average monthly sum of the daily erythemally weighted UV dose",
     "time: sum within years time: mean over years"),
    ("avg_daily_sum", "f4", "average daily erythemally weighted UV dose of the month",
     "time: mean within years time: mean over years"),
    ("min_daily_sum", "f4", "smallest daily erythemally weighted UV dose of the month",
     "time: minimum within years time: minimum over years"),
    ("max_daily_sum", "f4", "largest daily erythemally weighted UV dose of the month",
     "time: maximum within years time: maximum over years"),
]
PERIOD_FIGURES = [
    ("avg_annual_sum", "f8", "average annual sum of the daily erythemally weighted UV dose",
     "time: sum within years time: mean over years"),
    ("period_avg_daily_sum", "f4", "average daily erythemally weighted UV dose of the period", "time: mean"),
    ("period_min_daily_sum", "f4", "smallest daily erythemally weighted UV dose of the period", "time: minimum"),
    ("period_max_daily_sum", "f4", "largest daily erythemally weighted UV dose of the period", "time: maximum"),
]


def days_since_origin(year, month):
    year, month = (year + 1, 1) if month == 13 else (year, month)
    return float((np.datetime64(f"{year:04d}-{month:02d}-01") - np.datetime64("1958-01-01")).astype(int))


def write_grid_stats(path, f, first_year, last_year, history):
    """The climatology as cie grid-stats writes it: the same dimensions,
    variables, attributes and values."""
    lats = np.arange(FIRST_LAT, LAST_LAT + 1, dtype="f8")
    lons = np.arange(FIRST_LON, LAST_LON + 1, dtype="f8")
    month = {"avg_monthly_sum": f["month_sum"], "avg_daily_sum": f["month_avg"], "min_daily_sum": f["month_min"],
             "max_daily_sum": f["month_max"]}
    period = {"avg_annual_sum": f["total_sum"], "period_avg_daily_sum": f["total_avg"],
              "period_min_daily_sum": f["total_min"], "period_max_daily_sum": f["total_max"]}

    def write(temp):
        with netCDF4.Dataset(temp, "w", format="NETCDF4") as nc:
            nc.createDimension("time", 12)
            nc.createDimension("nv", 2)
            nc.createDimension("lat", len(lats))
            nc.createDimension("lon", len(lons))
            time = nc.createVariable("time", "f8", ("time",))
            time.setncatts({"standard_name": "time", "long_name": "time", "units": "days since 1958-01-01",
                            "calendar": "standard", "axis": "T", "climatology": "climatology_bounds"})
            bounds = nc.createVariable("climatology_bounds", "f8", ("time", "nv"), zlib=True, complevel=4,
                                       shuffle=True)
            lat = nc.createVariable("lat", "f8", ("lat",))
            lat.setncatts({"standard_name": "latitude", "long_name": "latitude", "units": "degrees_north",
                           "axis": "Y", "bounds": "lat_bnds"})
            lon = nc.createVariable("lon", "f8", ("lon",))
            lon.setncatts({"standard_name": "longitude", "long_name": "longitude", "units": "degrees_east",
                           "axis": "X", "bounds": "lon_bnds"})
            lat_bnds = nc.createVariable("lat_bnds", "f8", ("lat", "nv"), zlib=True, complevel=4, shuffle=True)
            lon_bnds = nc.createVariable("lon_bnds", "f8", ("lon", "nv"), zlib=True, complevel=4, shuffle=True)
            crs = nc.createVariable("crs", "i4", ())
            crs.setncatts({"grid_mapping_name": "latitude_longitude", "longitude_of_prime_meridian": 0.0})
            for figures, dims, values, count in ((MONTH_FIGURES, ("time", "lat", "lon"), month, f["month_count"]),
                                                 (PERIOD_FIGURES, ("lat", "lon"), period, f["total_count"])):
                counted = (count > 0).transpose(*(["month"] if len(dims) == 3 else []), "lat", "lon").values
                for name, kind, long_name, cell_methods in figures:
                    fill = netCDF4.default_fillvals[kind]
                    var = nc.createVariable(name, kind, dims, zlib=True, complevel=4, shuffle=True, fill_value=fill)
                    var.setncatts({"long_name": long_name, "units": "kJ m-2", "cell_methods": cell_methods,
                                   "grid_mapping": "crs"})
                    data = values[name].transpose(*(["month"] if len(dims) == 3 else []), "lat", "lon").values
                    var[:] = np.where(counted, data, fill).astype(kind)
            span = str(first_year) if first_year == last_year else f"{first_year}-{last_year}"
            nc.setncatts({"Conventions": "CF-1.8", "source": SOURCE.format(span=span), "references": REFERENCES,
                          "history": history, "time_coverage_start": f"{first_year}-01-01",
                          "time_coverage_end": f"{last_year}-12-31", "comment": GRID_STATS_COMMENT})
            time[:] = [(days_since_origin(first_year, m) + days_since_origin(first_year, m + 1)) / 2
                       for m in range(1, 13)]
            bounds[:] = [[days_since_origin(first_year, m), days_since_origin(last_year, m + 1)] for m in range(1, 13)]
            lat[:], lon[:] = lats, lons
            lat_bnds[:] = np.stack([lats - 0.5, lats + 0.5], axis=1)
            lon_bnds[:] = np.stack([lons - 0.5, lons + 0.5], axis=1)
    replace_file(path, write)


# ---- the run -------------------------------------------------------------

def run(args):
    v = open_doses(args.inputs)
    first_year, last_year = int(v["time"].dt.year.min()), int(v["time"].dt.year.max())
    if args.command == "grid-stats":
        f = finish({k: x.compute() for k, x in month_figures(v).items()}, year_count(v))
        when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
        write_grid_stats(args.out, f, first_year, last_year,
                         f"{when} cie_dask.py {' '.join(sys.argv[1:])} (tools/dask/cie_dask.py)")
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
