#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/dask/cie_dask.py on a LocalCluster of 2 workers gives the files of
`cie grid-stats`, `region-stats`, `region-daily` and `trend` to 1e-6
relative, empty fields at the same places, the same header and a "# ..."
comment line, on the analyses' fixture (climate_fixture.py: missing years,
a year of January to June, polar night, missing days, ties, a strong
trend). A missing xarray/Dask fails the test.

    dask_agrees.py BUILD_DIR
"""
import csv
import os
import subprocess
import sys
import tempfile

try:
    import netCDF4
    import numpy as np
    import dask.distributed  # noqa: F401  (the script needs it)
    import xarray  # noqa: F401
except ImportError as e:
    sys.exit(f"FAIL: a peer is missing ({e}); install python3-xarray, python3-dask, python3-distributed, python3-netcdf4")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import climate_fixture as fx  # noqa: E402

BUILD = sys.argv[1]
CIE = os.path.join(BUILD, "cie")
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "dask", "cie_dask.py")
FIRST, LAST = fx.FIRST, fx.LAST
failures = []


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def same_number(what, got, want, scale=None):
    """1e-6 relative to `want`, or to `scale` where given."""
    if (got == "") != (want == ""):
        failures.append(f"{what}: dask '{got}', cie '{want}'")
    elif got != "" and abs(float(got) - float(want)) > 1e-6 * max(scale or abs(float(want)), 1e-300):
        failures.append(f"{what}: dask {got}, cie {want}")


def same_csv(name, dask_file, cie_file):
    with open(dask_file, encoding="utf-8") as a, open(cie_file, encoding="utf-8") as b:
        got, want = a.read().splitlines(), b.read().splitlines()
    # The grid-stats CSV aside, cie's files have one comment line first: so must the Dask path's.
    if (got[:1] and got[0].startswith("# ")) != (want[:1] and want[0].startswith("# ")):
        failures.append(f"{name}: first lines '{got[:1]}' and cie's '{want[:1]}'")
    got = list(csv.reader([x for x in got if not x.startswith("#")], delimiter=";"))
    want = list(csv.reader([x for x in want if not x.startswith("#")], delimiter=";"))
    if got[0] != want[0] or len(got) != len(want):
        failures.append(f"{name}: header {got[0]} and {len(got)} rows, cie {want[0]} and {len(want)} rows")
        return
    header = want[0]
    for g, w in zip(got[1:], want[1:]):
        # The interval's ends relative to its half width: an end near 0 is
        # the difference of two close numbers.
        half = None
        if "ls_low" in header and w[header.index("ls_low")] != "":
            half = abs(float(w[header.index("ls_high")]) - float(w[header.index("ls_low")])) / 2
        for field, x, y in zip(got[0], g, w):
            if field in ("lat", "lon", "month", "year", "day"):
                if x != y:
                    failures.append(f"{name}: row {g[:4]} where cie has {w[:4]}")
            else:
                same_number(f"{name} {w[:3]} {field}", x, y, half if field in ("ls_low", "ls_high") else None)


def same_netcdf(dask_file, cie_file):
    with netCDF4.Dataset(dask_file) as a, netCDF4.Dataset(cie_file) as b:
        for name in ("avg_monthly_sum", "avg_daily_sum", "min_daily_sum", "max_daily_sum", "avg_annual_sum",
                     "period_avg_daily_sum", "period_min_daily_sum", "period_max_daily_sum"):
            got, want = a[name][:], b[name][:]
            if got.shape != want.shape or (np.ma.getmaskarray(got) != np.ma.getmaskarray(want)).any():
                failures.append(f"grid-stats {name}: shape or fill places differ")
                continue
            g, w = got.compressed().astype(float), want.compressed().astype(float)
            bad = np.abs(g - w) > 1e-6 * np.abs(w)
            if bad.any():
                failures.append(f"grid-stats {name}: {bad.sum()} values differ, e.g. dask {g[bad][0]} cie {w[bad][0]}")


def main():
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        fx.write_analysis_fixture(data)
        nc = os.path.join(tmp, "uv.nc")
        years = f"--years={FIRST}-{LAST}"
        run(CIE, "--data", data, "to-netcdf", nc, years)
        out = lambda name: os.path.join(tmp, name)  # noqa: E731
        dask = [sys.executable, SCRIPT, "--workers", "2", nc]
        # The statistics table counts lines for 30 February, which no NetCDF holds: grid-stats without them.
        table_data, table_nc = os.path.join(tmp, "table"), os.path.join(tmp, "table.nc")
        fx.write_analysis_fixture(table_data, lines_calendar_lacks=False)
        run(CIE, "--data", table_data, "to-netcdf", table_nc, years)
        run(CIE, "--data", table_data, "grid-stats", out("cie.nc"), years)
        run(sys.executable, SCRIPT, "--workers", "2", table_nc, "grid-stats", out("dask.nc"))
        same_netcdf(out("dask.nc"), out("cie.nc"))
        cases = [
            ("region-stats", ["--region=50..54,10..14"]),  # missing days
            ("region-stats", ["--region=66..80,-25..35"]),  # polar night
            ("region-stats", ["--region=31..80,-25..35"]),
            ("region-daily", ["--region=31..80,-25..35"]),
            ("region-daily", ["--region=50..54,10..14"]),
            ("trend", ["--lat=35", "--lon=0"]),  # ties
            ("trend", ["--lat=68", "--lon=5"]),
            ("trend", ["--region=40..44,0..4"]),  # a strong trend
            ("trend", []),
        ]
        for i, (command, place) in enumerate(cases):
            run(CIE, "--data", data, command, out(f"cie{i}.csv"), *place, years)
            run(*dask, command, out(f"dask{i}.csv"), *place)
            same_csv(f"{command} {' '.join(place)}", out(f"dask{i}.csv"), out(f"cie{i}.csv"))
    for f in failures[:20]:
        print("FAIL:", f)
    if failures:
        sys.exit(f"{len(failures)} figures disagree")
    print("the Dask path agrees with cie")


main()
