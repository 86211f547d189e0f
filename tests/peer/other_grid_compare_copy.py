#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""cie compare and cie to-netcdf on a data set of its own grid against CDO,
xarray and scipy, on the 0.5 degree file of other_grid_file.py (xarray's:
10..60 N, 100..160 E over 2003-2010, latitudes north to south, a noleap
calendar, doses in J m-2 with gaps).

compare 2003-2005 2006-2010 (NetCDF and CSV): where every day of a month
(of the year) is there in every year of both periods, B - A against `cdo
sub` of the two periods' `cdo ymonmean -monsum -selyear` (`cdo timmean
-yearsum -selyear`); everywhere, the complete years of each period, B - A
and Welch's p against the rules worked out with xarray and
scipy.stats.ttest_ind(equal_var=False) of the yearly sums (the cells that
lost 2009 keep 4 of B's 5 years, those that also lost 2004 and 2010 have
too few of A's and no change).

to-netcdf: xarray opens the copy and it equals the source exactly (the
reader's float of J x 0.001 in kJ m-2), missing where the source is
missing or <= 0: on the shared file (noleap stays noleap, the latitudes
ascending) with --years, and on a global 5 degree file of 0..360
longitudes in a 360_day calendar with zeros and negative doses (the
longitudes turned to start at -180, the calendar kept, the coverage
ending on 30 December), and on a global 0.25 degree strip in kJ m-2 whose
copy takes two bands of chunk rows and two slabs of days. compare on the
360_day file too, against the rules. A missing cdo, xarray or scipy fails
the test.

    other_grid_compare_copy.py CIE
"""
import csv
import math
import os
import subprocess
import sys
import tempfile
import warnings
from pathlib import Path

import numpy as np
import xarray as xr
from scipy import stats

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from other_grid_file import write  # noqa: E402
from other_grid_climatology import longest_run  # noqa: E402

CIE = sys.argv[1] if len(sys.argv) > 1 else "cie"
A, B = (2003, 2005), (2006, 2010)
RTOL = 1e-6


def kilojoules(uv):
    """The reader's doses: the float of J m-2 x 0.001 (kJ m-2 as they are), NaN where missing or <= 0."""
    factor = {"J m-2": 0.001, "kJ m-2": 1.0}[uv.attrs["units"]]
    kj = (uv.astype("float64") * factor).astype("float32")
    return kj.where(kj > 0)


def min_years(period):
    return math.ceil(0.8 * (period[1] - period[0] + 1) - 1e-9)


def rule_sums(uv, period):
    """[year][month] (0 the year) sums by the rules, NaN where not complete, as kJ/m2 doubles."""
    kj = kilojoules(uv).astype("float64")
    out = []
    for year in range(period[0], period[1] + 1):
        months = {}
        for month, days in kj.sel(time=kj.time.dt.year == year).groupby("time.month"):
            missing = days.isnull().values
            complete = (missing.sum(axis=0) <= 10) & (longest_run(missing) <= 4)
            months[month] = np.where(complete, days.mean("time", skipna=True).values * days.sizes["time"], np.nan)
        months[0] = sum(months[m] for m in range(1, 13))  # NaN unless all twelve are complete
        out.append(months)
    return out


def read_csv(path):
    with open(path, newline="") as f:
        rows = [r for r in csv.reader(f, delimiter=";") if r and not r[0].startswith("#")]
    return [dict(zip(rows[0], r)) for r in rows[1:]]


def number(text):
    return float(text) if text != "" else math.nan


def cdo_change(tmp, path, monthly):
    """B - A in kJ/m2 by cdo: [month, lat, lon] of the monthly sums' means, or [lat, lon] of the annual ones."""
    means = []
    for name, (first, last) in (("a", A), ("b", B)):
        out = tmp / f"cdo_{name}_{monthly}.nc"
        how = ["ymonmean", "-monsum"] if monthly else ["timmean", "-yearsum"]
        subprocess.run(["cdo", "-s", "-b", "F64", *how, f"-selyear,{first}/{last}", str(path), str(out)], check=True)
        means.append(out)
    diff = tmp / f"cdo_sub_{monthly}.nc"
    subprocess.run(["cdo", "-s", "-b", "F64", "sub", str(means[1]), str(means[0]), str(diff)], check=True)
    change = xr.open_dataset(diff, use_cftime=True).uv.sortby("lat") * 0.001
    return change.values if monthly else change.isel(time=0).values


def compare_fields(what, ours, theirs, scale, failures):
    """ours and theirs NaN at the same cells, within RTOL of `scale` elsewhere."""
    if ours.shape != theirs.shape:
        failures.append(f"{what}: shape {ours.shape}, not {theirs.shape}")
        return 0
    if not np.array_equal(np.isnan(ours), np.isnan(theirs)):
        failures.append(f"{what}: {int((np.isnan(ours) != np.isnan(theirs)).sum())} cells missing on one side only")
        return 0
    off = np.abs(ours - theirs) / scale
    if np.nanmax(off, initial=0.0) > RTOL:
        failures.append(f"{what}: off by up to {np.nanmax(off):.3g} of the sums")
    return int(np.isfinite(ours).sum())


def check_by_rules(what, ours, uv, periods, csv_path, failures):
    """Everywhere: the complete years of each period, B - A and Welch's p by the rules, worked out with xarray
    and scipy; the CSV holding the NetCDF file's figures. Returns the p-values compared."""
    (pa, pb) = periods
    sa, sb = rule_sums(uv, pa), rule_sums(uv, pb)
    rows = {(float(r["lat"]), float(r["lon"]), int(r["month"])): r for r in read_csv(csv_path)}
    if len(rows) != uv.sizes["lat"] * uv.sizes["lon"] * 13:
        failures.append(f"{what} CSV: {len(rows)} rows, not 13 a cell")
    tested = worst_p = 0
    for month in range(0, 13):
        ya = np.stack([y[month] for y in sa])
        yb = np.stack([y[month] for y in sb])
        na, nb = np.isfinite(ya).sum(axis=0), np.isfinite(yb).sum(axis=0)
        ok = (na >= min_years(pa)) & (nb >= min_years(pb))
        with np.errstate(invalid="ignore"), warnings.catch_warnings():
            warnings.simplefilter("ignore", RuntimeWarning)  # the mean of a cell without a complete year
            want = np.where(ok, np.nanmean(yb, axis=0) - np.nanmean(ya, axis=0), np.nan)
            t = stats.ttest_ind(yb, ya, axis=0, equal_var=False, nan_policy="omit")
        p_want = np.where(ok, np.ma.filled(t.pvalue, np.nan), np.nan)
        if month == 0:
            mine, mine_p = ours.annual_sum_change.values, ours.annual_welch_p.values
            years_a, years_b = ours.annual_years_a.values, ours.annual_years_b.values
        else:
            mine = ours.monthly_sum_change.isel(time=month - 1).values
            mine_p = ours.welch_p.isel(time=month - 1).values
            years_a, years_b = ours.years_a.isel(time=month - 1).values, ours.years_b.isel(time=month - 1).values
        if not (np.array_equal(years_a, na) and np.array_equal(years_b, nb)):
            failures.append(f"{what} month {month}: the complete years of a period differ from the rules'")
        if not np.isfinite(mine).any():
            failures.append(f"{what} month {month}: no change at any cell")
        compare_fields(f"{what} month {month} B - A by the rules", mine, want, np.nanmean(np.abs(ya)), failures)
        if not np.array_equal(np.isnan(mine_p), np.isnan(p_want)):
            failures.append(f"{what} month {month}: welch_p missing at "
                            f"{int((np.isnan(mine_p) != np.isnan(p_want)).sum())} cells on one side only")
        else:
            off = np.nanmax(np.abs(mine_p - p_want), initial=0.0)
            worst_p = max(worst_p, off)
            if off > 1e-9:
                failures.append(f"{what} month {month}: welch_p off scipy's by up to {off:.3g}")
            tested += int(np.isfinite(p_want).sum())
        # The CSV holds the NetCDF file's figures.
        for i in (0, uv.sizes["lat"] // 2, uv.sizes["lat"] - 1):
            for j in (0, uv.sizes["lon"] * 5 // 6, uv.sizes["lon"] - 1):
                r = rows[(float(uv.lat.values[i]), float(uv.lon.values[j]), month)]
                for field, value in (("b_minus_a", mine[i, j]), ("welch_p", mine_p[i, j])):
                    got = number(r[field])
                    if not (got == value or (math.isnan(got) and math.isnan(value))):
                        failures.append(f"{what} CSV {field} at {i},{j} month {month}: {got}, NetCDF {value}")
                if int(r["a_years"]) != int(years_a[i, j]) or int(r["b_years"]) != int(years_b[i, j]):
                    failures.append(f"{what} CSV years at {i},{j} month {month}")
    return tested, worst_p


def check_compare(tmp, path, failures):
    nc_path, csv_path = tmp / "change.nc", tmp / "change.csv"
    for out in (nc_path, csv_path):
        subprocess.run([CIE, "--data", str(path), "compare", f"{A[0]}-{A[1]}", f"{B[0]}-{B[1]}", str(out)],
                       check=True)
    ours = xr.open_dataset(nc_path)
    uv = xr.open_dataset(path, use_cftime=True).uv.sortby("lat")
    if not (np.array_equal(ours.lat.values, uv.lat.values) and np.array_equal(ours.lon.values, uv.lon.values)):
        failures.append("compare: the grid is not the data set's")
    sa = rule_sums(uv, A)
    present = uv.notnull()

    # Where every day is there: cdo's sums of days.
    whole_years = np.ones(uv.shape[1:], dtype=bool)
    for first, last in (A, B):
        whole_years &= present.sel(time=(uv.time.dt.year >= first) & (uv.time.dt.year <= last)).all("time").values
    annual_cdo = cdo_change(tmp, path, False)
    scale = np.nanmean(np.abs(np.stack([y[0] for y in sa])))
    n = compare_fields("annual B - A against cdo sub of timmean -yearsum", np.where(
        whole_years, ours.annual_sum_change.values, np.nan), np.where(whole_years, annual_cdo, np.nan), scale,
        failures)
    monthly_cdo = cdo_change(tmp, path, True)
    compared = n
    for month in range(1, 13):
        whole = np.ones(uv.shape[1:], dtype=bool)
        for first, last in (A, B):
            t = uv.time.dt
            whole &= present.sel(time=(t.year >= first) & (t.year <= last) & (t.month == month)).all("time").values
        if whole.sum() < whole.size // 2:
            failures.append(f"compare month {month}: too few whole cells ({int(whole.sum())})")
        compared += compare_fields(
            f"month {month} B - A against cdo sub of ymonmean -monsum",
            np.where(whole, ours.monthly_sum_change.isel(time=month - 1).values, np.nan),
            np.where(whole, monthly_cdo[month - 1], np.nan), np.nanmean(np.abs(np.stack([y[month] for y in sa]))),
            failures)

    # Everywhere: the rules' years, means and Welch's p.
    tested, worst_p = check_by_rules("compare", ours, uv, (A, B), csv_path, failures)
    # The cells that lost 2009 (B keeps 4 of 5) and those that also lost 2004 and 2010 (A keeps 2 of 3).
    for (lat, lon), want in (((11.75, 150.25), (3, 4)), ((10.25, 157.75), (2, 3))):
        c = ours.sel(lat=lat, lon=lon)
        got = (int(c.annual_years_a), int(c.annual_years_b))
        if got != want or np.isnan(float(c.annual_sum_change)) != (want[0] < 3):
            failures.append(f"compare at {lat} N {lon} E: years {got}, change {float(c.annual_sum_change)}")
    if compared < uv.sizes["lat"] * uv.sizes["lon"] * 6 or tested < uv.sizes["lat"] * uv.sizes["lon"] * 12:
        failures.append(f"compare: only {compared} figures against cdo, {tested} p-values against scipy")
    print(f"compare: {compared} figures against cdo sub, {tested} p-values against scipy (worst {worst_p:.2g})")


def check_copy(what, copy_path, source_path, calendar, failures):
    """The copy equals the source, in its calendar, latitudes ascending, longitudes as the reader turns them."""
    copy = xr.open_dataset(copy_path, use_cftime=True)
    src = xr.open_dataset(source_path, use_cftime=True).uv
    lon = src.lon.values
    if lon.max() - lon.min() + (lon[1] - lon[0]) >= 360:  # global: turned to start at -180
        src = src.assign_coords(lon=((src.lon + 180) % 360) - 180)
    src = src.sortby("lat").sortby("lon")
    if copy.attrs.get("Conventions") != "CF-1.8" or copy.dose.attrs.get("units") != "kJ m-2":
        failures.append(f"{what}: Conventions {copy.attrs.get('Conventions')}, units {copy.dose.attrs.get('units')}")
    if copy.time.encoding.get("calendar") != calendar:
        failures.append(f"{what}: calendar {copy.time.encoding.get('calendar')}, not {calendar}")
    days = [(t.year, t.month, t.day) for t in copy.time.values]
    want_days = [(t.year, t.month, t.day) for t in src.time.values]
    if days != want_days:
        failures.append(f"{what}: {len(days)} days from {days[:1]} to {days[-1:]}, not {len(want_days)} "
                        f"from {want_days[:1]} to {want_days[-1:]}")
        return
    if type(copy.time.values[0]) is not type(src.time.values[0]):
        failures.append(f"{what}: times of {type(copy.time.values[0]).__name__}, not {type(src.time.values[0]).__name__}")
    bounds = copy.time_bnds.values
    if not all((b - a).days == 1 and a == t for (a, b), t in zip(bounds, copy.time.values)):
        failures.append(f"{what}: time bounds are not the day")
    if not (np.array_equal(copy.lat.values, src.lat.values) and np.array_equal(copy.lon.values, src.lon.values)):
        failures.append(f"{what}: grid {copy.lat.values[[0, -1]]} x {copy.lon.values[[0, -1]]}, "
                        f"not {src.lat.values[[0, -1]]} x {src.lon.values[[0, -1]]}")
        return
    want = kilojoules(src).values
    got = copy.dose.values
    if got.dtype != np.float32:
        failures.append(f"{what}: doses of {got.dtype}")
    if not np.array_equal(np.isnan(got), np.isnan(want)):
        failures.append(f"{what}: {int((np.isnan(got) != np.isnan(want)).sum())} doses missing on one side only")
    elif not np.array_equal(got[np.isfinite(got)], want[np.isfinite(want)]):
        failures.append(f"{what}: doses differ by up to {np.nanmax(np.abs(got - want)):.3g} kJ m-2")
    if not np.isnan(want).any():
        failures.append(f"{what}: no missing dose in the source, the test shows nothing")
    print(f"{what}: {got.size} doses, {int(np.isnan(got).sum())} missing, calendar {calendar}")
    return copy


def write_global(path):
    """A global 5 degree file, 0..355 E, latitudes falling, 360_day, J m-2, with zeros and negatives."""
    rng = np.random.default_rng(5)
    lat = np.arange(87.5, -90.0, -5.0)
    lon = np.arange(0.0, 360.0, 5.0)
    time = xr.cftime_range(start="1999-01-01", periods=2 * 360, freq="D", calendar="360_day")
    dose = rng.uniform(100.0, 6000.0, size=(len(time), len(lat), len(lon))).astype(np.float32)
    dose[rng.random(dose.shape) < 0.02] = 0.0
    dose[rng.random(dose.shape) < 0.02] = -5.0
    dose[rng.random(dose.shape) < 0.02] = np.nan
    da = xr.DataArray(dose, dims=("time", "lat", "lon"), coords={"time": time, "lat": lat, "lon": lon}, name="uv",
                      attrs={"units": "J m-2"})
    da.lat.attrs.update(standard_name="latitude", units="degrees_north")
    da.lon.attrs.update(standard_name="longitude", units="degrees_east")
    da.to_dataset().to_netcdf(path, encoding={"uv": {"_FillValue": -9999.0, "dtype": "float32"},
                                              "time": {"units": "days since 1999-01-01", "calendar": "360_day"}})


def write_wide(path):
    """A global 0.25 degree strip of 30 latitudes over 40 days (proleptic_gregorian, kJ m-2): the copy's chunks
    hold 23 of its latitudes and 31 of its days, so it writes two bands of rows and two slabs of days."""
    rng = np.random.default_rng(7)
    lat = np.arange(40.125, 47.6, 0.25)[::-1]
    lon = np.arange(0.125, 360.0, 0.25)
    time = xr.cftime_range(start="2004-02-10", periods=40, freq="D", calendar="proleptic_gregorian")
    dose = rng.uniform(0.1, 7.0, size=(len(time), len(lat), len(lon))).astype(np.float32)
    dose[rng.random(dose.shape) < 0.01] = np.nan
    da = xr.DataArray(dose, dims=("time", "lat", "lon"), coords={"time": time, "lat": lat, "lon": lon}, name="uv",
                      attrs={"units": "kJ m-2"})
    da.to_dataset().to_netcdf(path, encoding={"uv": {"_FillValue": -1.0}, "time": {
        "units": "days since 2004-01-01", "calendar": "proleptic_gregorian"}})


def check_copies(tmp, path, failures):
    whole = tmp / "copy.nc"
    subprocess.run([CIE, "--data", str(path), "to-netcdf", str(whole)], check=True)
    check_copy("to-netcdf copy", whole, path, "noleap", failures)

    # --years: those years' days alone, counted from the first of them.
    part = tmp / "copy_2005.nc"
    subprocess.run([CIE, "--data", str(path), "to-netcdf", str(part), "--years", "2005-2006"], check=True)
    sub = tmp / "source_2005.nc"
    xr.open_dataset(path, use_cftime=True).sel(time=slice("2005-01-01", "2006-12-31")).to_netcdf(sub)
    copy = check_copy("to-netcdf --years 2005-2006", part, sub, "noleap", failures)
    if copy is not None and (copy.time.encoding.get("units") != "days since 2005-01-01" or copy.time.size != 730):
        failures.append(f"--years 2005-2006: units {copy.time.encoding.get('units')}, {copy.time.size} days")

    global_path, global_copy = tmp / "global_360.nc", tmp / "global_copy.nc"
    write_global(global_path)
    subprocess.run([CIE, "--data", str(global_path), "to-netcdf", str(global_copy)], check=True)
    copy = check_copy("to-netcdf of a global 0..360 360_day file", global_copy, global_path, "360_day", failures)
    if copy is not None and copy.attrs.get("time_coverage_end") != "2000-12-30":
        failures.append(f"global copy: time_coverage_end {copy.attrs.get('time_coverage_end')}")

    wide_path, wide_copy = tmp / "wide.nc", tmp / "wide_copy.nc"
    write_wide(wide_path)
    subprocess.run([CIE, "--data", str(wide_path), "to-netcdf", str(wide_copy)], check=True)
    copy = check_copy("to-netcdf of a 0.25 degree strip in chunks", wide_copy, wide_path, "proleptic_gregorian",
                      failures)
    if copy is not None and copy.dose.encoding.get("chunksizes") != (31, 23, 1440):
        failures.append(f"wide copy: chunks {copy.dose.encoding.get('chunksizes')}, not 31 days x 23 latitudes")

    # compare on the same file: months of 30 days, the longitudes turned, one year a period (no t-test).
    nc_path, csv_path = tmp / "global_change.nc", tmp / "global_change.csv"
    for out in (nc_path, csv_path):
        subprocess.run([CIE, "--data", str(global_path), "compare", "1999-1999", "2000-2000", str(out)], check=True)
    ours = xr.open_dataset(nc_path)
    uv = xr.open_dataset(global_path, use_cftime=True).uv
    uv = uv.assign_coords(lon=((uv.lon + 180) % 360) - 180).sortby("lat").sortby("lon")
    if not (np.array_equal(ours.lat.values, uv.lat.values) and np.array_equal(ours.lon.values, uv.lon.values)):
        failures.append(f"global compare: grid {ours.lon.values[[0, -1]]}, not {uv.lon.values[[0, -1]]}")
    else:
        check_by_rules("global 360_day compare", ours, uv, ((1999, 1999), (2000, 2000)), csv_path, failures)


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        path = tmp / "uv_0.5deg.nc"
        write(path)
        check_compare(tmp, path, failures)
        check_copies(tmp, path, failures)
    for f in failures:
        print("FAILED:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
