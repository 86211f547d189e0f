#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real clients of the CSV files, reading them the way the README's "Reading
the exports" says: pandas reads the three exports and the grid-stats CSV
with ";" and ",", and known rows come out with their values in the right
columns; LibreOffice converts an export headless where it is installed.

    csv_clients.py BUILD_DIR
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import pandas as pd

LAT, LON = 48, 16


def year_file(folder, year, doses):
    """A year file holding `doses` {(month, day): text} at LAT N LON E, 0 elsewhere on that line."""
    lines = []
    for (month, day), text in sorted(doses.items()):
        values = ["0"] * 61
        values[LON + 25] = text
        lines.append(f"{year} {month} {day} {LAT}.0  " + "  ".join(values))
    (folder / f"{year}.txt").write_text("\r\n".join(lines) + "\r\n")


def row(frame, **where):
    """The one row whose columns have the given values."""
    hit = frame
    for column, value in where.items():
        hit = hit[hit[column] == value]
    assert len(hit) == 1, (where, hit)
    return hit.iloc[0]


def figures(r, columns):
    return [float(r[c]) for c in columns]


def close(got, want):
    return all((math.isnan(w) and math.isnan(g)) or abs(g - w) < 5e-6 for g, w in zip(got, want))


def main(build):
    cie = str(Path(build) / "cie")
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        data = work / "data"
        data.mkdir()
        year_file(data, 1960, {(3, 15): "12.3456", (3, 16): "5.1"})
        year_file(data, 1961, {(1, 1): "2.5", (1, 2): "1.5"})
        for sep in (";", ","):
            name = "semicolon" if sep == ";" else "comma"
            files = {k: work / f"{k}_{name}.csv" for k in ("stat", "daily", "monthly", "grid")}
            subprocess.run([cie, "--data", str(data), "--from", "1960-3-15", "--to", "1961-2-10", "--lat", str(LAT),
                            "--lon", str(LON), "--sep", sep, "read-years", f"monthly-stat={files['stat']}",
                            f"daily-sums={files['daily']}", f"monthly-sums={files['monthly']}"], check=True)
            subprocess.run([cie, "--data", str(data), "--sep", sep, "grid-stats", str(files["grid"])], check=True,
                           stderr=subprocess.DEVNULL)

            # The calls of the README, word for word.
            stat = pd.read_csv(files["stat"], sep=sep, skiprows=1, encoding="latin-1", skipinitialspace=True)
            daily = pd.read_csv(files["daily"], sep=sep, skiprows=1, encoding="latin-1", skipinitialspace=True)
            monthly = pd.read_csv(files["monthly"], sep=sep, skiprows=1, encoding="latin-1", skipinitialspace=True,
                                  index_col=False)
            grid = pd.read_csv(files["grid"], sep=sep, comment="#")

            four = ["AVG MONT. SUM", "AVG DAILY SUM", "MIN DAILY SUM", "MAX DAILY SUM"]
            assert list(stat.columns) == ["MONTH\\DOSE"] + four, stat.columns
            assert len(stat) == 13, len(stat)
            assert close(figures(row(stat, **{"MONTH\\DOSE": "3"}), four), [17.4456, 8.7228, 5.1, 12.3456]), stat
            assert close(figures(row(stat, **{"MONTH\\DOSE": "1"}), four), [4.0, 2.0, 1.5, 2.5]), stat

            assert list(daily.columns) == ["RRRR", "MM", "DD", "VALUE"], daily.columns
            assert len(daily) == 333, len(daily)  # 15 Mar 1960 .. 10 Feb 1961
            assert row(daily, RRRR=1960, MM=3, DD=15)["VALUE"] == 12.3456
            assert row(daily, RRRR=1960, MM=3, DD=16)["VALUE"] == 5.1
            assert row(daily, RRRR=1961, MM=1, DD=2)["VALUE"] == 1.5
            assert row(daily, RRRR=1961, MM=2, DD=10)["VALUE"] == 0.0

            sums = ["MONTHLY SUM", "AVG DAILY SUM", "MIN DAILY SUM", "MAX DAILY SUM"]
            assert list(monthly.columns) == ["RRRR", "MM"] + sums, monthly.columns
            assert len(monthly) == 11, len(monthly)  # months ending in range: March 1960 .. January 1961
            assert close(figures(row(monthly, RRRR=1960, MM=3), sums), [17.4456, 8.7228, 5.1, 12.3456]), monthly
            assert close(figures(row(monthly, RRRR=1961, MM=1), sums), [4.0, 2.0, 1.5, 2.5]), monthly
            assert close(figures(row(monthly, RRRR=1960, MM=4), sums), [0.0, 0.0, 9999.0, -9999.0]), monthly

            cell = ["avg_monthly_sum", "avg_daily_sum", "min_daily_sum", "max_daily_sum"]
            assert list(grid.columns) == ["lat", "lon", "month"] + cell, grid.columns
            at = {"lat": LAT, "lon": LON}
            assert close(figures(row(grid, **at, month=3), cell), [17.4456, 8.7228, 5.1, 12.3456]), grid
            assert close(figures(row(grid, **at, month=4), cell), [math.nan] * 4), "a month without a dose is empty"
            assert grid[cell].dtypes.map(pd.api.types.is_float_dtype).all(), grid.dtypes

        office = shutil.which("soffice") or shutil.which("libreoffice")
        if office:
            out = work / "office"
            profile = (work / "profile").as_uri()  # a profile of its own: runs in parallel stay apart
            # Semicolons, ISO-8859-1, from line 2, English (USA) numbers; written back as UTF-8 with commas.
            subprocess.run([office, f"-env:UserInstallation={profile}", "--headless", "--infilter=CSV:59,34,12,2,,1033",
                            "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", str(out),
                            str(work / "daily_semicolon.csv")], check=True, capture_output=True, timeout=180)
            converted = out / "daily_semicolon.csv"
            assert converted.exists(), "LibreOffice wrote no file"
            sheet = pd.read_csv(converted, skipinitialspace=True)
            assert list(sheet.columns) == ["RRRR", "MM", "DD", "VALUE"], sheet.columns
            assert row(sheet, RRRR=1960, MM=3, DD=15)["VALUE"] == 12.3456, sheet
            print("LibreOffice reads the Daily sums export as numbers")
        else:
            print("LibreOffice is not installed: its conversion is not checked")
    print("pandas reads the three exports and the grid-stats CSV with both separators, values in their columns")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
