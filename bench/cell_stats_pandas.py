#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Monthly statistics of one grid cell over a span of year files, computed
independently of the C++ engine with pandas, for cross-checks and as the
speed peer of `cie read-years`.

    cell_stats_pandas.py DATA Y1 Y2 LAT LON            print the 13 rows
    cell_stats_pandas.py DATA Y1 Y2 LAT LON --check CIE  compare with `cie ... show`
"""
import os
import subprocess
import sys

import numpy as np
import pandas as pd


def cell_stats(data, y1, y2, lat, lon):
    """Rows 1..12 and YEAR: (avg monthly sum, avg daily sum, min, max)."""
    col = 4 + (lon + 25)
    month_sum = np.zeros(13)
    month_count = np.zeros(13, dtype=np.int64)
    month_years = np.zeros(13, dtype=np.int64)
    month_min = np.full(13, 9999.0, dtype=np.float32)
    month_max = np.full(13, -9999.0, dtype=np.float32)
    for year in range(y1, y2 + 1):
        path = os.path.join(data, f"{year}.txt")
        if not os.path.exists(path):
            continue
        frame = pd.read_csv(path, sep=r"\s+", header=None)
        cell = frame[np.rint(frame[3]).astype(int) == lat]
        # A later line for the same day replaces an earlier one.
        cell = cell.drop_duplicates(subset=[1, 2], keep="last")
        dose = cell[col].astype(np.float32)
        for month, day, v in zip(cell[1], cell[2], dose):
            if not v > 0:
                continue
            month_sum[month] += float(v)
            month_count[month] += 1
            month_years[month] += 1 if day == 1 else 0
            month_min[month] = min(month_min[month], v)
            month_max[month] = max(month_max[month], v)
    rows = []
    for m in range(1, 13):
        avg = month_sum[m] / month_count[m] if month_count[m] else 0.0
        total = month_sum[m] / month_years[m] if month_years[m] else month_sum[m]
        rows.append((total, float(np.float32(avg)), float(month_min[m]), float(month_max[m])))
    count = month_count[1:].sum()
    total = month_sum[1:].sum()
    years = y2 - y1 + 1
    rows.append((total / years if years > 0 else total,
                 float(np.float32(total / count)) if count else 0.0,
                 float(month_min[1:].min()), float(month_max[1:].max())))
    return rows


def cie_rows(cie, data, y1, y2, lat, lon):
    out = subprocess.run([cie, "--data", data, "--from", f"{y1}-1-1", "--to", f"{y2}-12-31",
                          "--lat", str(lat), "--lon", str(lon), "read-years", "show"],
                         check=True, capture_output=True, text=True).stdout.splitlines()
    table = out[1:15]
    return [tuple(float(c) for c in row.split("\t")[1:5]) for row in table[1:]]


def main(argv):
    data, y1, y2, lat, lon = argv[1], int(argv[2]), int(argv[3]), int(argv[4]), int(argv[5])
    ours = cell_stats(data, y1, y2, lat, lon)
    if "--check" not in argv:
        for label, row in zip([str(m) for m in range(1, 13)] + ["YEAR"], ours):
            print(label, *(f"{v:.5f}" for v in row), sep="\t")
        return 0
    theirs = cie_rows(argv[argv.index("--check") + 1], data, y1, y2, lat, lon)
    worst = 0.0
    for m, (a, b) in enumerate(zip(ours, theirs), start=1):
        for x, y in zip(a, b):
            # cie prints 5 decimals; allow that rounding on top of 1e-6 relative.
            if abs(x - y) > 1e-6 * abs(x) + 0.5e-5:
                print(f"row {m}: pandas {a} vs cie {b}", file=sys.stderr)
                return 1
            worst = max(worst, abs(x - y) / abs(x) if x else 0.0)
    print(f"cie agrees with pandas for {lat} N {lon} E, {y1}-{y2} (worst relative difference {worst:.2e})")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
