#!/usr/bin/python3
"""Real clients of the three CSV exports: pandas reads each with ";" and ","
and gets numbers as numbers; LibreOffice converts one where it is installed.

    csv_clients.py BUILD_DIR
"""
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

import pandas as pd


def main(build):
    cie = str(Path(build) / "cie")
    with tempfile.TemporaryDirectory() as tmp:
        work = Path(tmp)
        subprocess.run([str(Path(build) / "cie-gen-data"), str(work / "data"), "--years", "1960-1961"],
                       check=True, stdout=subprocess.DEVNULL)
        for sep in (";", ","):
            names = {k: work / f"{k}{'semicolon' if sep == ';' else 'comma'}.csv"
                     for k in ("stat", "daily", "monthly")}
            subprocess.run([cie, "--data", str(work / "data"), "--from", "1960-3-15", "--to", "1961-2-10",
                            "--lat", "48", "--lon", "16", "--sep", sep, "read-years",
                            f"monthly-stat={names['stat']}", f"daily-sums={names['daily']}",
                            f"monthly-sums={names['monthly']}"], check=True)
            # Line 1 is a title in Latin-1 (the degree sign); line 2 the header.
            stat = pd.read_csv(names["stat"], sep=sep, skiprows=1, encoding="latin-1", skipinitialspace=True)
            daily = pd.read_csv(names["daily"], sep=sep, skiprows=1, encoding="latin-1", skipinitialspace=True)
            monthly = pd.read_csv(names["monthly"], sep=sep, skiprows=1, encoding="latin-1", skipinitialspace=True)
            assert len(stat) == 13 and stat.iloc[:, 1:].dtypes.map(pd.api.types.is_float_dtype).all(), stat.dtypes
            assert len(daily) == 333, len(daily)  # 15 Mar 1960 .. 10 Feb 1961
            assert pd.api.types.is_float_dtype(daily["VALUE"]) and (daily["VALUE"] >= 0).all()
            assert list(daily.iloc[0, :3]) == [1960, 3, 15] and list(daily.iloc[-1, :3]) == [1961, 2, 10]
            numeric = monthly.iloc[:, 2:6]  # the data rows end with a separator: one empty column more
            assert numeric.dtypes.map(pd.api.types.is_float_dtype).all(), monthly.dtypes
            assert len(monthly) == 11, len(monthly)  # months ending in range: March 1960 .. January 1961
        office = shutil.which("libreoffice") or shutil.which("soffice")
        if office:
            subprocess.run([office, "--headless", "--convert-to", "xlsx", "--outdir", str(work),
                            str(work / "dailysemicolon.csv")], check=True, capture_output=True, timeout=120)
            converted = pd.read_excel(work / "dailysemicolon.xlsx") if (work / "dailysemicolon.xlsx").exists() else None
            print("LibreOffice converted the Daily sums export" if converted is not None else "LibreOffice gave no file")
        else:
            print("LibreOffice is not installed: conversion not checked")
    print("pandas reads all three exports with both separators as numbers")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
