#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""tools/dask/cie_dask.py on a real cluster gives the files of `cie
grid-stats`, `region-stats`, `region-daily` and `trend`: the test starts a
`dask scheduler` and a `dask worker` (two processes) on 127.0.0.1 from a
folder of their own, and runs the script from another with relative input
names, one of them ending in ".NC". Figures agree to 1e-6 relative with
empty fields at the same places, the same header and "# ..." comment line,
on the analyses' fixture (climate_fixture.py: missing years, a year of
January to June, polar night, missing days, ties, a strong trend);
grid-stats' NetCDF file has cie's dimensions, variables and attributes
(history aside). Outputs are written whole or not at all. A missing
xarray/Dask fails the test.

    dask_agrees.py BUILD_DIR
"""
import csv
import json
import os
import runpy
import subprocess
import sys
import tempfile
import time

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


def run(*args, cwd=None):
    # A worker that dies leaves a cluster that never answers: a bound, not a hang.
    try:
        done = subprocess.run(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                              timeout=120)
    except subprocess.TimeoutExpired:
        sys.exit(f"FAIL: {' '.join(args)} did not end within 120 s")
    if done.returncode != 0:
        sys.exit(f"FAIL: {' '.join(args)} exits with {done.returncode}: {done.stderr[-2000:]}")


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
    """The same file: dimensions, variables (type, dimensions, attributes,
    values), global attributes; the history says who wrote it."""
    with netCDF4.Dataset(dask_file) as a, netCDF4.Dataset(cie_file) as b:
        dims = lambda nc: [(d.name, len(d)) for d in nc.dimensions.values()]  # noqa: E731
        if dims(a) != dims(b):
            failures.append(f"grid-stats dimensions: dask {dims(a)}, cie {dims(b)}")
        if list(a.variables) != list(b.variables):
            failures.append(f"grid-stats variables: dask {list(a.variables)}, cie {list(b.variables)}")
        attrs = lambda x: {k: x.getncattr(k) for k in x.ncattrs() if k != "history"}  # noqa: E731
        for key in set(attrs(a)) | set(attrs(b)):
            if str(attrs(a).get(key)) != str(attrs(b).get(key)):
                failures.append(f"grid-stats global {key}: dask {attrs(a).get(key)!r}, cie {attrs(b).get(key)!r}")
        for name in b.variables:
            if name not in a.variables:
                continue
            va, vb = a[name], b[name]
            if (va.dtype, va.dimensions) != (vb.dtype, vb.dimensions):
                failures.append(f"grid-stats {name}: dask {va.dtype}{va.dimensions}, cie {vb.dtype}{vb.dimensions}")
                continue
            for key in set(attrs(va)) | set(attrs(vb)):
                if str(attrs(va).get(key)) != str(attrs(vb).get(key)):
                    failures.append(f"grid-stats {name}:{key}: dask {attrs(va).get(key)!r}, cie {attrs(vb).get(key)!r}")
            got, want = va[:], vb[:]
            if got.shape != want.shape or (np.ma.getmaskarray(got) != np.ma.getmaskarray(want)).any():
                failures.append(f"grid-stats {name}: shape or fill places differ")
                continue
            g, w = np.ma.compressed(got).astype(float), np.ma.compressed(want).astype(float)
            bad = np.abs(g - w) > 1e-6 * np.abs(w)
            if bad.any():
                failures.append(f"grid-stats {name}: {bad.sum()} values differ, e.g. dask {g[bad][0]} cie {w[bad][0]}")


def start_cluster(folder):
    """A scheduler and a worker of two processes on 127.0.0.1, started in
    `folder`; returns the scheduler's address and the processes."""
    os.makedirs(folder)
    info = os.path.join(folder, "scheduler.json")
    log = open(os.path.join(folder, "cluster.log"), "w", encoding="utf-8")
    quiet = {"cwd": folder, "stdout": log, "stderr": log}
    scheduler = subprocess.Popen(["dask", "scheduler", "--host", "127.0.0.1", "--port", "0", "--no-dashboard",
                                  "--scheduler-file", info], **quiet)
    worker = subprocess.Popen(["dask", "worker", "--scheduler-file", info, "--host", "127.0.0.1", "--nworkers", "2",
                               "--nthreads", "1", "--no-dashboard", "--local-directory", folder], **quiet)
    address = None
    for _ in range(600):
        if os.path.exists(info):
            try:
                with open(info, encoding="utf-8") as f:
                    address = json.load(f)["address"]
            except (ValueError, KeyError):
                pass
        if address or scheduler.poll() is not None:
            break
        time.sleep(0.1)
    if not address:
        stop(scheduler, worker)
        sys.exit("FAIL: dask scheduler did not start")
    with dask.distributed.Client(address, timeout=60) as client:
        client.wait_for_workers(2, timeout=60)
    return address, (scheduler, worker)


def stop(*processes):
    for p in processes:
        p.terminate()
    for p in processes:
        try:
            p.wait(timeout=30)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def whole_or_nothing(folder):
    """cie_dask's writer: a write that fails leaves an older file as it was
    and nothing beside it."""
    # The script's functions, loaded without running its command line.
    replace_text = runpy.run_path(SCRIPT, run_name="cie_dask")["replace_text"]
    os.makedirs(folder)
    target = os.path.join(folder, "out.csv")
    with open(target, "w", encoding="utf-8") as f:
        f.write("older\n")

    def half(out):
        out.write("month,half a file\n")
        raise OSError("disk full")
    try:
        replace_text(target, half)
        failures.append("a failing write raised nothing")
    except OSError:
        pass
    except AttributeError as e:
        failures.append(f"cie_dask has no whole-or-nothing writer: {e}")
        return
    with open(target, encoding="utf-8") as f:
        if f.read() != "older\n":
            failures.append("a failed write changed the older file")
    if os.listdir(folder) != ["out.csv"]:
        failures.append(f"a failed write left {os.listdir(folder)}")


def main():
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        fx.write_analysis_fixture(data)
        work = os.path.join(tmp, "work")
        os.makedirs(work)
        years = f"--years={FIRST}-{LAST}"
        middle = (FIRST + LAST) // 2
        # Two files joined along time; the second named in capitals.
        run(CIE, "--data", data, "to-netcdf", os.path.join(work, "uv-a.nc"), f"--years={FIRST}-{middle}")
        run(CIE, "--data", data, "to-netcdf", os.path.join(work, "uv-b.NC"), f"--years={middle + 1}-{LAST}")
        # The statistics table counts lines for 30 February, which no NetCDF holds: grid-stats without them.
        table_data = os.path.join(tmp, "table")
        fx.write_analysis_fixture(table_data, lines_calendar_lacks=False)
        run(CIE, "--data", table_data, "to-netcdf", os.path.join(work, "table.nc"), years)
        run(CIE, "--data", table_data, "grid-stats", os.path.join(work, "cie.nc"), years)
        address, cluster = start_cluster(os.path.join(tmp, "cluster"))
        try:
            # Run from `work` with relative names; the workers run elsewhere.
            def dask_run(inputs, *args):
                run(sys.executable, SCRIPT, "--scheduler", address, *inputs, *args, cwd=work)
            dask_run(["table.nc"], "grid-stats", "dask.nc")
            same_netcdf(os.path.join(work, "dask.nc"), os.path.join(work, "cie.nc"))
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
                run(CIE, "--data", data, command, os.path.join(work, f"cie{i}.csv"), *place, years)
                dask_run(["uv-a.nc", "uv-b.NC"], command, f"dask{i}.csv", *place)
                same_csv(f"{command} {' '.join(place)}", os.path.join(work, f"dask{i}.csv"),
                         os.path.join(work, f"cie{i}.csv"))
        finally:
            stop(*cluster)
        left = sorted(n for n in os.listdir(work) if n.startswith("."))
        if left:
            failures.append(f"temporary files left: {left}")
        whole_or_nothing(os.path.join(tmp, "replace"))
    for f in failures[:20]:
        print("FAIL:", f)
    if failures:
        sys.exit(f"{len(failures)} figures disagree")
    print("the Dask path agrees with cie")


main()
