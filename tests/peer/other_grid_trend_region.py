#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""cie trend and region-daily on a data set of its own grid against CDO and
scipy, on the 0.5 degree noleap J m-2 file of other_grid_file.py.

Trend, the annual sums' row (month 0), at the cells where every day of
every year is there (the annual sum is then the plain sum of the year's
days, which is what `cdo yearsum` gives): the least-squares slope per
decade against `cdo regres` of `cdo yearsum` (a slope per year step) x 10,
and against scipy.stats.linregress of xarray's yearly sums with its 95 %
interval from the t quantile; Sen's slope against scipy.stats.theilslopes;
the Mann-Kendall p against the exact distribution of S over the 8! orders
worked out here (8 years, at the cells without ties among the sums at
0.0001 kJ/m2, where ours ranks them). The cells with a missing day must have
no annual trend where the rules leave fewer than 2 complete years, and the
grid's every cell must have its 13 rows.

region-daily, on a region holding the 12 missing days of March 2005 at
part of its cells and the one missing day of January 2007 at all of them:
each day's dose against `cdo fldmean -sellonlatbox,W,E,S,N` where every
cell of the region has a value; on the other days, our coverage against
the cos(latitude)-weighted share of the cells with a value worked out
here, and a dose only where that share reaches 80 %.

Tolerance: CDO weights by cell area, which on a regular grid is
cos(latitude) x sin(h)/h x the cell's width for half-height h: the same
factor for every cell, so the weights are proportional to ours; what is
left is rounding (our doses are float kJ/m2 from float J m-2, our daily
dose is written as a float), so 1e-6 relative for the slopes and region
means. A missing cdo, xarray or scipy fails the test.

    other_grid_trend_region.py CIE
"""
import csv
import itertools
import math
import os
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
import xarray as xr
from scipy import stats

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from other_grid_file import YEARS, write  # noqa: E402

REGION = (44, 52, 118, 126)  # S, N, W, E: the March 2005 gap covers 10 x 10 of its 16 x 16 cells
RTOL = 1e-6


def read_csv(path):
    with open(path, newline="") as f:
        rows = [r for r in csv.reader(f, delimiter=";") if r and not r[0].startswith("#")]
    head = rows[0]
    return [dict(zip(head, r)) for r in rows[1:]]


def number(text):
    return float(text) if text != "" else math.nan


def exact_kendall_p():
    """Two-sided p of each |S| for 8 values without ties: P(|S| >= s)."""
    n = len(YEARS)
    counts = {}
    for order in itertools.permutations(range(n)):
        s = sum((order[j] > order[i]) - (order[j] < order[i]) for i in range(n) for j in range(i + 1, n))
        counts[s] = counts.get(s, 0) + 1
    total = math.factorial(n)
    return {s: sum(c for t, c in counts.items() if abs(t) >= abs(s)) / total for s in counts}


def kendall_s(values):
    n = len(values)
    return sum(np.sign(values[j] - values[i]) for i in range(n) for j in range(i + 1, n))


def close(ours, theirs, scale):
    return abs(ours - theirs) <= RTOL * scale


def check_trends(tmp, path, failures):
    ours_path = tmp / "trends.csv"
    subprocess.run([CIE, "--data", str(path), "trend", str(ours_path)], check=True)
    rows = read_csv(ours_path)
    uv = xr.open_dataset(path, use_cftime=True).uv
    if len(rows) != uv.sizes["lat"] * uv.sizes["lon"] * 13:
        failures.append(f"trend: {len(rows)} rows, not 13 for each of the {uv.sizes['lat'] * uv.sizes['lon']} cells")
    annual = {(float(r["lat"]), float(r["lon"])): r for r in rows if r["month"] == "0"}

    yearsum = tmp / "yearsum.nc"
    regres = tmp / "regres.nc"
    subprocess.run(["cdo", "-s", "-b", "F64", "yearsum", str(path), str(yearsum)], check=True)
    subprocess.run(["cdo", "-s", "-b", "F64", "regres", str(yearsum), str(regres)], check=True)
    cdo_slope = xr.open_dataset(regres, use_cftime=True).uv.isel(time=0)

    whole = uv.notnull().all("time").values  # [lat, lon]: no day missing in any year
    sums = (uv.astype("float64") * 0.001).groupby("time.year").sum("time").values  # [year, lat, lon], kJ/m2
    years = np.array(list(YEARS), dtype=float)
    p_of = exact_kendall_p()
    t975 = stats.t.ppf(0.975, len(YEARS) - 2)
    compared = tied = 0
    worst = {"cdo": 0.0, "linregress": 0.0, "interval": 0.0, "theilslopes": 0.0, "mk_p": 0.0}
    for i, lat in enumerate(uv.lat.values):
        for j, lon in enumerate(uv.lon.values):
            r = annual[(float(lat), float(lon))]
            if not whole[i, j]:
                # Too few complete years: no slope (the cells that lost two of 8 years keep 6).
                continue
            compared += 1
            y = sums[:, i, j]
            scale = abs(y).mean()  # kJ/m2 per year: the sums' size, against which rounding is measured
            ls = number(r["ls_slope"])
            fit = stats.linregress(years, y)
            sen = stats.theilslopes(y, years)
            checks = [
                ("cdo", ls, float(cdo_slope.values[i, j]) * 10 * 0.001),
                ("linregress", ls, fit.slope * 10),
                ("interval", number(r["ls_low"]), (fit.slope - t975 * fit.stderr) * 10),
                ("interval", number(r["ls_high"]), (fit.slope + t975 * fit.stderr) * 10),
                ("theilslopes", number(r["sen_slope"]), sen.slope * 10),
            ]
            if r["years"] != str(len(YEARS)):
                failures.append(f"trend at {lat} N {lon} E: {r['years']} years, not {len(YEARS)}")
            for name, mine, theirs in checks:
                off = abs(mine - theirs) / scale if not math.isnan(mine) else math.inf
                worst[name] = max(worst[name], off)
                if not off <= RTOL:
                    failures.append(f"trend at {lat} N {lon} E: {name} {theirs}, ours {mine}")
            # As ours, S of the sums at 0.0001 kJ/m2; the exact p only without ties there.
            ranked = np.round(y / 1e-4)
            s = kendall_s(ranked)
            if len(set(ranked)) < len(ranked):
                tied += 1
                continue
            p = p_of[int(s)]
            worst["mk_p"] = max(worst["mk_p"], abs(number(r["mk_p"]) - p))
            if r["kendall_s"] != str(int(s)) or not abs(number(r["mk_p"]) - p) <= 1e-12:
                failures.append(f"trend at {lat} N {lon} E: S {s}, p {p}; ours {r['kendall_s']}, {r['mk_p']}")
    if compared < len(annual) // 2:
        failures.append(f"trend: only {compared} cells compared")
    print(f"trend: {compared} cells; worst difference relative to the mean annual sum: "
          + ", ".join(f"{k} {v:.2g}" for k, v in worst.items() if k != "mk_p") + f"; mk_p off by {worst['mk_p']:.2g} ({tied} cells with tied sums left out of it)")

    # The cells that lost 2009 still have 7 complete years; those that also lost 2004 and 2010 have 5.
    for (lat, lon), want in (((11.75, 150.25), 7), ((10.25, 157.75), 5)):
        r = annual[(lat, lon)]
        if r["years"] != str(want) or r["ls_slope"] == "":
            failures.append(f"trend at {lat} N {lon} E: {r['years']} years, slope '{r['ls_slope']}' (want {want})")


def check_region(tmp, path, failures):
    south, north, west, east = REGION
    ours_path = tmp / "region.csv"
    subprocess.run([CIE, "--data", str(path), "--region", f"{south}..{north},{west}..{east}", "region-daily",
                    str(ours_path)], check=True)
    rows = read_csv(ours_path)
    mean_path = tmp / "fldmean.nc"
    subprocess.run(["cdo", "-s", "-b", "F64", "fldmean", f"-sellonlatbox,{west},{east},{south},{north}", str(path),
                    str(mean_path)], check=True)
    cdo = xr.open_dataset(mean_path, use_cftime=True).uv.squeeze() * 0.001
    box = xr.open_dataset(path, use_cftime=True).uv.sel(lat=slice(north, south), lon=slice(west, east))
    weights = np.cos(np.deg2rad(box.lat.values))[:, None] * np.ones(box.sizes["lon"])
    share = (box.notnull() * weights).sum(("lat", "lon")).values / weights.sum()
    if len(rows) != box.sizes["time"] or len(rows) != cdo.sizes["time"]:
        failures.append(f"region-daily: {len(rows)} days, not {box.sizes['time']} (cdo {cdo.sizes['time']})")
        return
    if box.sizes["lat"] != 16 or box.sizes["lon"] != 16:
        failures.append(f"the region holds {box.sizes['lat']} x {box.sizes['lon']} cells, not 16 x 16")
    compared = partial = 0
    worst = 0.0
    for k, r in enumerate(rows):
        t = box.time.values[k]
        if (int(r["year"]), int(r["month"]), int(r["day"])) != (t.year, t.month, t.day):
            failures.append(f"region-daily row {k}: {r['year']}-{r['month']}-{r['day']}, not {t}")
            return
        dose = number(r["dose"])
        if share[k] == 1.0:
            compared += 1
            off = abs(dose - float(cdo.values[k])) / float(cdo.values[k])
            worst = max(worst, off)
            if not off <= RTOL:
                failures.append(f"region-daily {t}: {dose}, cdo fldmean {float(cdo.values[k])}")
            continue
        partial += 1
        if not abs(number(r["coverage"]) - share[k]) <= 1e-12:
            failures.append(f"region-daily {t}: coverage {r['coverage']}, not {share[k]}")
        if math.isnan(dose) != (share[k] < 0.8):
            failures.append(f"region-daily {t}: dose '{r['dose']}' at a coverage of {share[k]}")
    if partial != 13:
        failures.append(f"region-daily: {partial} days with cells missing, not 12 + 1")
    print(f"region-daily: {compared} whole days against cdo fldmean, worst relative difference {worst:.2g}; "
          f"{partial} days with cells missing")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as name:
        tmp = Path(name)
        path = tmp / "uv_0.5deg.nc"
        write(path)
        check_trends(tmp, path, failures)
        check_region(tmp, path, failures)
    for f in failures[:20]:
        print("FAILED:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    CIE = sys.argv[1]
    sys.exit(main())
