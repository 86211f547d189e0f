#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The region and trend figures of `cie` checked against independent tools on
generated year files: the region's daily dose against CDO's area-weighted
`fldmean` over `sellonlatbox` on our NetCDF (1e-5 relative), the trends
against scipy.stats (linregress with the t quantile, theilslopes, kendalltau
with the normal approximation) and the least-squares slope of every cell
against `cdo trend` (1e-6 relative). A missing peer fails the test.

    analysis_peers.py BUILD_DIR
"""
import csv
import datetime
import io
import math
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import netCDF4
    import numpy as np
    from scipy import stats
except ImportError as e:
    sys.exit(f"FAIL: a peer is missing ({e}); install python3-scipy and python3-netcdf4")
if shutil.which("cdo") is None:
    sys.exit("FAIL: the peer cdo is missing; install cdo")

BUILD = sys.argv[1]
CIE = os.path.join(BUILD, "cie")
FIRST, LAST = 1958, 1967
failures = []


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def cdo_values(*operators):
    """The values CDO prints, one per line, in 64 bits; None for missing."""
    text = run("cdo", "-s", "-b", "F64", "outputf,%.17g,1", *operators)
    values = []
    for word in text.split():
        v = float(word)
        values.append(None if abs(v) > 1e30 else v)
    return values


def rows(text):
    return list(csv.DictReader(io.StringIO(text)))


def number(field):
    return float(field) if field != "" else None


def close(what, got, want, rel):
    if got is None or want is None:
        if got is not None or want is not None:
            failures.append(f"{what}: cie {got}, peer {want}")
        return
    if abs(got - want) > rel * max(abs(want), 1e-300):
        failures.append(f"{what}: cie {got!r}, peer {want!r}")


def box(region):
    """`sellonlatbox` bounds on cell edges, so whole cells are in or out."""
    (s, n), (w, e) = region
    return f"sellonlatbox,{w - 0.5},{e + 0.5},{s - 0.5},{n + 0.5}"


def region_arg(region):
    (s, n), (w, e) = region
    return f"--region={s}..{n},{w}..{e}"


def cos_weighted_means(nc, region):
    """Each day's mean of the valid doses weighted by cos(latitude), by numpy."""
    (s, n), (w, e) = region
    with netCDF4.Dataset(nc) as f:
        lat, lon = f["lat"][:], f["lon"][:]
        rows_in = (lat >= s) & (lat <= n)
        cols_in = (lon >= w) & (lon <= e)
        dose = f["dose"][:, rows_in, cols_in]
        weight = np.cos(np.radians(lat[rows_in]))[:, None] * np.ones(cols_in.sum())
    valid = ~np.ma.getmaskarray(dose) & (dose.filled(0) > 0)
    total = (np.where(valid, dose.filled(0).astype(np.float64), 0) * weight).sum(axis=(1, 2))
    weights = (valid * weight).sum(axis=(1, 2))
    return [t / ws if ws > 0 else None for t, ws in zip(total, weights)]


def check_region_daily(data, nc, region, cdo_rel):
    """`cdo_rel`: CDO takes a cell's area from great-circle edges, which departs
    from cos(latitude) by up to 5.4e-5 between 31 and 80 N; a box of 20 degrees
    of latitude or less stays within 1e-5."""
    got = rows(run(CIE, "--data", data, "region-daily", "show", region_arg(region), f"--years={FIRST}-{LAST}"))
    for peer, want, rel in (("cdo fldmean", cdo_values("-fldmean", "-" + box(region), nc), cdo_rel),
                            ("numpy cos(lat)", cos_weighted_means(nc, region), 1e-6)):
        if len(got) != len(want):
            failures.append(f"{region}: {len(got)} days from cie, {len(want)} from {peer}")
            continue
        for row, w in zip(got, want):
            close(f"{peer} region {region} {row['year']}-{row['month']}-{row['day']}", number(row["dose"]), w, rel)


def check_trend_row(what, row, years, values):
    x, y = np.array(years, float), np.array(values, float)
    if int(row["values"]) != len(y):
        failures.append(f"{what}: {row['values']} values in cie, {len(y)} from cdo")
        return
    if len(y) < 3:
        return
    fit = stats.linregress(x, y)
    half = stats.t.ppf(0.975, len(y) - 2) * fit.stderr
    close(f"{what} least squares", number(row["ls_slope_per_decade"]), 10 * fit.slope, 1e-6)
    # The interval's ends relative to its half width: an end near 0 stays checked.
    scale = max(abs(10 * half), 1e-300)
    for name, end in (("ls_slope_low", fit.slope - half), ("ls_slope_high", fit.slope + half)):
        got = number(row[name])
        if got is None or abs(got - 10 * end) > 1e-6 * scale:
            failures.append(f"{what} {name}: cie {got!r}, scipy {10 * end!r}")
    close(f"{what} Theil-Sen", number(row["theil_sen_per_decade"]), 10 * stats.theilslopes(y, x).slope, 1e-6)
    tau = stats.kendalltau(x, y, method="asymptotic")
    close(f"{what} Mann-Kendall p", number(row["mann_kendall_p"]), None if math.isnan(tau.pvalue) else tau.pvalue, 1e-6)


def yearly_sums(nc, operators, month):
    """Each year's sum of the valid doses (of one month, or of the year), by CDO."""
    select = ["-yearsum"] + ([f"-selmon,{month}"] if month else [])
    return cdo_values(*select, *operators, nc)


def region_yearly_sums(nc, region, month):
    """Each year's sum of the region's daily means (as 32-bit floats, as the
    region's daily doses are kept), by numpy from the NetCDF."""
    means = cos_weighted_means(nc, region)
    sums = {}
    day = datetime.date(FIRST, 1, 1)
    for m in means:
        if m is not None and (month == 0 or day.month == month):
            sums[day.year] = sums.get(day.year, 0.0) + float(np.float32(m))
        day += datetime.timedelta(days=1)
    return [sums.get(y) for y in range(FIRST, LAST + 1)]


def check_place_trends(data, nc, what, place_args, series):
    got = rows(run(CIE, "--data", data, "trend", "show", *place_args, f"--years={FIRST}-{LAST}"))
    for row in got:
        month = 0 if row["month"] == "YEAR" else int(row["month"])
        sums = series(month)
        years = [FIRST + i for i, v in enumerate(sums) if v is not None]
        check_trend_row(f"{what} month {row['month']}", row, years, [v for v in sums if v is not None])


def check_grid_trend(data, nc, tmp):
    """Every cell's least-squares slope of July and of the year against `cdo trend`."""
    got = rows(run(CIE, "--data", data, "trend", "show", f"--years={FIRST}-{LAST}"))
    by_place = {(int(r["lat"]), int(r["lon"]), r["month"]): r for r in got}
    for month in (7, 0):
        sums = os.path.join(tmp, f"sums{month}.nc")
        select = ["-yearsum"] + ([f"-selmon,{month}"] if month else [])
        run("cdo", "-s", "-b", "F64", *select, nc, sums)
        run("cdo", "-s", "-b", "F64", "trend", sums, os.path.join(tmp, "a.nc"), os.path.join(tmp, "b.nc"))
        slopes = cdo_values(os.path.join(tmp, "b.nc"))
        checked = 0
        for i, slope in enumerate(slopes):  # lat 31..80 outer, lon -25..35 inner
            lat, lon = 31 + i // 61, -25 + i % 61
            row = by_place[(lat, lon, str(month) if month else "YEAR")]
            if int(row["values"]) < 2:
                continue  # polar night: cdo has no trend either
            close(f"cdo trend {lat} N {lon} E month {month or 'YEAR'}", number(row["ls_slope_per_decade"]) / 10, slope, 1e-6)
            checked += 1
        if checked < 2000:
            failures.append(f"cdo trend: only {checked} cells compared for month {month}")


def main():
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        run(os.path.join(BUILD, "cie-gen-data"), data, "--years", f"{FIRST}-{LAST}", "--seed", "3")
        os.remove(os.path.join(data, "1962.txt"))  # a missing year: a hole in every series
        nc = os.path.join(tmp, "uv.nc")
        run(CIE, "--data", data, "to-netcdf", nc, "--years", f"{FIRST}-{LAST}")
        regions = [(((45, 55), (5, 15)), 1e-5), (((60, 80), (20, 35)), 1e-5), (((31, 50), (-25, 0)), 1e-5),
                   (((48, 48), (16, 16)), 1e-5), (((31, 80), (-25, 35)), 3e-5)]
        for region, cdo_rel in regions:
            check_region_daily(data, nc, region, cdo_rel)
        for lat, lon in ((48, 16), (75, 30)):
            cell = ["-" + box(((lat, lat), (lon, lon)))]
            check_place_trends(data, nc, f"cell {lat} N {lon} E", ["--lat", str(lat), "--lon", str(lon)],
                               lambda month, cell=cell: yearly_sums(nc, cell, month))
        region = ((45, 55), (5, 15))
        check_place_trends(data, nc, f"region {region}", [region_arg(region)],
                           lambda month: region_yearly_sums(nc, region, month))
        check_grid_trend(data, nc, tmp)
    for f in failures[:20]:
        print("FAIL:", f)
    if failures:
        sys.exit(f"{len(failures)} figures disagree")
    print("cie agrees with cdo and scipy")


main()
