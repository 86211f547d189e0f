#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times, side by side on the same 45 year files, `cat` of all files, each
of our commands that reads them, and the peers that compute similar figures:
a mawk one-liner (one cell's monthly sums), pandas (the same figures as
read-years), xarray (month means of the whole grid from our NetCDF file) and
CDO (`cdo ymonmean` on that file), and our commands reading that NetCDF file
as their data source. Prints each as a ratio to `cat`, as a
Markdown table, from one run of this script (medians of several runs each).

    bench/compare_peers.py [DATA] [--runs N]

CIE_CPU_PATH=scalar|avx2 in the environment times our commands on a
narrower CPU path than the widest this machine runs.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
PYTHON = "/usr/bin/python3"  # the Debian interpreter, which has the peers' modules

# One cell (lat 50, lon 0: field 30) over every file: valid doses summed by month.
MAWK_CELL = ('$4 == 50.0 && $30 > 0 { s[$2] += $30; n[$2]++ } '
             'END { for (m = 1; m <= 12; m++) printf "%d %.5f %d\\n", m, s[m], n[m] }')

XARRAY_MONTHS = ("import sys, xarray\n"
                 "d = xarray.open_dataset(sys.argv[1])\n"
                 "print(float(d.dose.groupby('time.month').mean('time').sum()))\n")


def median_seconds(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main(argv):
    data = argv[1] if len(argv) > 1 and not argv[1].startswith("--") else str(ROOT / "data")
    runs = int(argv[argv.index("--runs") + 1]) if "--runs" in argv else 3
    files = sorted(str(p) for p in Path(data).glob("[12][0-9][0-9][0-9].txt"))
    if len(files) != 45:
        print(f"need the 45 year files 1958-2002 in {data} (build/cie-gen-data {data})", file=sys.stderr)
        return 2
    size = sum(Path(f).stat().st_size for f in files)
    cie = [str(ROOT / "build" / "cie"), "--data", data]
    with tempfile.TemporaryDirectory() as scratch:
        out = Path(scratch)
        netcdf = str(out / "all.nc")
        figures = [
            ("`cat` of all files", ["cat", *files], runs),
            ("`cie read-years show` (one cell)", [*cie, "read-years", "show"], runs),
            ("`cie daily-sums` 1958-2002", [*cie, f"daily-sums={out / 'daily.csv'}"], runs),
            ("`cie monthly-sums` 1958-2002", [*cie, f"monthly-sums={out / 'monthly.csv'}"], runs),
            ("`cie grid-stats` (every cell)", [*cie, "grid-stats", str(out / "grid.csv")], runs),
            ("`cie to-netcdf` (whole grid)", [*cie, "to-netcdf", netcdf], runs),
            ("`cie region-stats` (45..55 N, 5..15 E)", [*cie, "--region", "45..55,5..15", "region-stats",
                                                       str(out / "region.csv")], runs),
            ("`cie trend` (every cell)", [*cie, "trend", str(out / "trends.csv")], runs),
            ("`cie climatology` (every cell)", [*cie, "climatology", str(out / "normals.nc")], runs),
            ("`cie compare` 1958-1967 1993-2002", [*cie, "compare", "1958-1967", "1993-2002",
                                                  str(out / "change.csv")], runs),
            ("mawk, one cell's monthly sums", ["mawk", MAWK_CELL, *files], runs),
            ("pandas, the read-years figures", [PYTHON, str(ROOT / "bench" / "cell_stats_pandas.py"),
                                               data, "1958", "2002", "50", "0"], 1),
            ("xarray, month means of our NetCDF", [PYTHON, "-c", XARRAY_MONTHS, netcdf], max(1, runs // 2)),
            ("CDO `ymonmean` of our NetCDF", ["cdo", "-s", "-O", "ymonmean", netcdf, str(out / "ym.nc")], runs),
            # The same file as our data source: what reading NetCDF instead of text costs.
            ("`cie climatology` of our NetCDF", [str(ROOT / "build" / "cie"), "--data", netcdf, "climatology",
                                                 str(out / "normals-nc.nc")], runs),
            ("`cie grid-stats` of our NetCDF", [str(ROOT / "build" / "cie"), "--data", netcdf, "grid-stats",
                                                str(out / "grid-nc.csv")], runs),
            ("`cie read-years show` of our NetCDF", [str(ROOT / "build" / "cie"), "--data", netcdf, "read-years",
                                                     "show"], runs),
        ]
        missing = [c[0] for _, c, _ in figures if not shutil.which(c[0])]
        if missing:
            print(f"missing programs: {' '.join(missing)} (tools/install-deps.sh)", file=sys.stderr)
            return 2
        path = os.environ.get("CIE_CPU_PATH", "widest")
        print(f"{len(files)} files, {size / 1e6:.0f} MB, CPU path {path}, medians of {runs} runs (pandas 1)\n")
        print("| run | wall | × `cat` | MB/s |")
        print("|---|---:|---:|---:|")
        cat = None
        for name, command, n in figures:
            seconds = median_seconds(command, n)
            cat = cat or seconds
            print(f"| {name} | {seconds:.3f} s | {seconds / cat:.1f} | {size / seconds / 1e6:.0f} |")
        print(f"\n`cie to-netcdf` file: {Path(netcdf).stat().st_size / 1e6:.0f} MB")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
