#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The steps (the table, the day value and the three exports) at a cell of
a data set on a grid of its own, against xarray, on the 0.5 degree file of
other_grid_file.py (10..60 N, 100..160 E, latitudes north to south, noleap,
J m-2, gaps). --lat/--lon pick the nearest centre, which the caption, the
exports' first lines and their rows name in its own degrees; the figures
are those the table's rules give from xarray's values of that cell: over
the years, a month's sum of valid doses (> 0) divided by the years whose
day 1 of the month is valid, its mean, minimum and maximum daily dose; the
year's sum over the years, its mean daily dose. A noleap year has no
29 February: the daily sums list the day as 0, as a year file without it.
A missing xarray fails the test.

    other_grid_steps.py CIE
"""
import os
from datetime import date
import subprocess
import sys
import tempfile
from pathlib import Path

import numpy as np
import xarray as xr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from other_grid_file import write  # noqa: E402

MONTHS = ["I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII", "YEAR"]
HALF_UNIT = 0.5e-5 + 1e-9  # the table's five decimals


def near(x, y):
    """Within the five decimals, and the float cie holds a converted J m-2 dose in
    (xarray converts in doubles): a few units in the last place of a float."""
    return abs(x - y) <= HALF_UNIT + 2.4e-7 * abs(y)


def cell_series(path, lat, lon):
    """The cell's doses in kJ m-2 by (year, month, day), NaN where missing."""
    uv = xr.open_dataset(path, use_cftime=True).uv
    cell = uv.sel(lat=lat, lon=lon) * 0.001
    return {(t.year, t.month, t.day): float(v) for t, v in zip(cell.time.values, cell.values.astype(np.float64))}


def table_rules(doses, years):
    """The 13 rows of the table over `years`: sum, mean, min, max."""
    rows = []
    total, total_count = 0.0, 0
    total_min, total_max = 9999.0, -9999.0
    for month in range(1, 13):
        valid = [v for (y, m, d), v in doses.items() if y in years and m == month and v > 0]
        firsts = sum(1 for y in years if doses.get((y, month, 1), np.nan) > 0)
        s = sum(np.float64(np.float32(v)) for v in valid)
        rows.append((s / firsts if firsts else s, s / len(valid), min(valid), max(valid)))
        total += s
        total_count += len(valid)
        total_min, total_max = min(total_min, min(valid)), max(total_max, max(valid))
    rows.append((total / len(years), total / total_count, total_min, total_max))
    return rows


def shown_rows(text):
    lines = text.splitlines()
    return lines[0], [tuple(float(x) for x in line.split("\t")[1:]) for line in lines[2:15]], lines[15]


def check_rows(what, ours, theirs, failures):
    for name, a, b in zip(MONTHS, ours, theirs):
        for column, x, y in zip(("sum", "mean", "min", "max"), a, b):
            if not near(x, y):
                failures.append(f"{what} {name} {column}: {x}, xarray {y}")


def main():
    cie = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as work:
        work = Path(work)
        data = work / "other.nc"
        write(data)
        # 35.3 N 120.1 E is nearest to 35.25 N 120.25 E; 47.4 N 122.6 E to
        # 47.25 N 122.75 E, a cell of the box whose March 2005 has 12 days missing.
        for lat, lon, centre in (("35.3", "120.1", (35.25, 120.25)), ("47.4", "122.6", (47.25, 122.75))):
            doses = cell_series(data, *centre)
            name = f"{centre[1]:g}\xb0 [E]{centre[0]:g}\xb0 [N]"
            run = subprocess.run([cie, "--data", str(data), "--from", "2004-2-27", "--to", "2010-12-31",
                                  "--lat", lat, "--lon", lon, "--sep", ",", "read-year", "show", "read-years", "show",
                                  "monthly-stat=stat.csv", "daily-sums=daily.csv", "monthly-sums=monthly.csv"],
                                 cwd=work, capture_output=True, text=True, encoding="latin-1")
            if run.returncode != 0:
                failures.append(f"steps at {lat} {lon}: {run.stderr.strip()}")
                continue
            shown = run.stdout.split("Monthly statistic")[1:]
            caption, rows, day = shown_rows("Monthly statistic" + shown[0])
            where = f"Geographic coordinates: {centre[0]:g} N {centre[1]:g} E"
            if not caption.endswith("Year: 2004  " + where):
                failures.append(f"one year's caption: {caption!r}")
            check_rows(f"{centre} 2004", rows, table_rules(doses, [2004]), failures)
            want_day = doses[(2004, 2, 27)]
            if day != f"{0.0 if np.isnan(want_day) else want_day:.5f}":
                failures.append(f"{centre} day value {day}, xarray {want_day}")
            caption, rows, _ = shown_rows("Monthly statistic" + shown[1])
            if not caption.endswith("Year: 2004-2010  " + where):
                failures.append(f"span's caption: {caption!r}")
            check_rows(f"{centre} 2004-2010", rows, table_rules(doses, range(2004, 2011)), failures)

            for export, title in (("stat.csv", "Monthly statistic"), ("daily.csv", "Daily sums"),
                                  ("monthly.csv", "Monthly sums")):
                first = (work / export).read_bytes().split(b"\r\n")[0].decode("latin-1")
                if first != f"{title} {name} CIE dose [kJ/m2]":
                    failures.append(f"{export} first line {first!r}")
            daily = (work / "daily.csv").read_text(encoding="latin-1").splitlines()[2:]
            for line in daily:
                y, m, d, v = (x.strip() for x in line.split(","))
                want = doses.get((int(y), int(m), int(d)), 0.0)
                want = 0.0 if np.isnan(want) else want
                if not near(float(v), want):
                    failures.append(f"daily {y}-{m}-{d}: {v}, xarray {want}")
            days_listed = len(daily)
            if days_listed != (date(2010, 12, 31) - date(2004, 2, 27)).days + 1:
                failures.append(f"daily sums list {days_listed} days")
            if not any(line.startswith("2004, 2,29,") and line.endswith(" 0.00000") for line in daily):
                failures.append("the noleap year's 29 February is not listed as 0")
            monthly = (work / "monthly.csv").read_text(encoding="latin-1").splitlines()[2:]
            for line in monthly:
                fields = [x.strip() for x in line.split(",")]
                y, m = int(fields[0]), int(fields[1])
                want = table_rules({k: v for k, v in doses.items() if k[0] == y}, [y])[m - 1]
                check_rows(f"{centre} monthly sums {y}-{m}", [tuple(float(x) for x in fields[2:6])], [want], failures)
            if len(monthly) != 12 * 7 - 1:
                failures.append(f"monthly sums list {len(monthly)} months")
    for failure in failures[:20]:
        print("FAILED:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
