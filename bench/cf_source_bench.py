#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The CF grid reader on a big grid: makes (once) a global 0.25 degree daily
file of 1440 x 720 cells over 546 days (2001-01-01..2002-06-30, 2.26 GB of
float32 doses in kJ m-2, one uncompressed chunk a day), then times whole
runs of build/cf_month_means (each cell's mean by calendar month, read
--slab days at a time: its own choice of 4 MiB, and 8 days) and of
`cdo -s -O ymonmean` on it (and of `cie climatology`, where build/cie is),
the runs of each in turn, checks that ours and cdo's give the same means,
times one cell's read over all days, and prints a Markdown
table of wall time (median of the runs) and peak resident memory beside
the bound of our data's memory.

    bench/cf_source_bench.py [FOLDER] [--runs N] [--days N] [--slab N|auto,...]
                             [--build DIR] [--sample DATA] [--skip-big]

FOLDER (default /tmp/cie-bench-big) keeps the file between runs; a file of
another size there is made again. --days makes a shorter file (when the disk
is short). The runs use the page cache: the file is read once before timing.
--sample DATA does the same on the `cie to-netcdf` file of the 45 sample
years in DATA (made there by build/cie-gen-data when missing), and times
`cie climatology` of that file too; --skip-big times the sample only.
"""
import math
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np
import netCDF4

ROOT = Path(__file__).resolve().parent.parent
NLAT, NLON = 720, 1440
FILL = np.float32(1.0e20)
BLOCK_DAYS = 16  # days written at a time: 66 MB of doses
FIRST_DAY = "2001-01-01"
# Cells of the cell read: one with sporadic missing days, one at mid latitude.
CELLS = [(360, 720), (560, 100)]


def option(argv, name, default):
    return type(default)(argv[argv.index(name) + 1]) if name in argv else default


def data_bytes(days):
    return days * NLAT * NLON * 4


def doses(day_numbers, lat, lon):
    """A smooth field in kJ m-2, > 0: the sun's noon height over the year
    (declination), a little longitude ripple, and missing cells: north of
    89 N always, and one cell in 97 on a diagonal pattern that moves daily."""
    days = np.asarray(day_numbers, dtype=np.float64)[:, None, None]
    declination = np.radians(23.44) * np.sin(2 * np.pi * (days + 284) / 365.25)
    lat_r = np.radians(lat)[None, :, None]
    cos_zenith = np.cos(lat_r - declination)
    ripple = 1.0 + 0.1 * np.sin(np.radians(lon))[None, None, :]
    field = (0.05 + 6.0 * np.clip(cos_zenith, 0.0, None) ** 3) * ripple
    field = field.astype(np.float32)
    field[:, lat > 89.0, :] = FILL
    i = np.arange(NLAT)[None, :, None]
    j = np.arange(NLON)[None, None, :]
    field[(i + 2 * j + days.astype(np.int64)) % 97 == 0] = FILL
    return field


def make_file(path, days):
    """Writes the file under a temporary name, BLOCK_DAYS days at a time,
    and renames it when complete: a broken run leaves no file of the name."""
    partial = path.with_suffix(".partial")
    lat = -89.875 + 0.25 * np.arange(NLAT)
    lon = -179.875 + 0.25 * np.arange(NLON)
    with netCDF4.Dataset(partial, "w", format="NETCDF4") as out:
        out.createDimension("time", None)
        out.createDimension("lat", NLAT)
        out.createDimension("lon", NLON)
        t = out.createVariable("time", "f8", ("time",))
        t.standard_name = "time"
        t.units = f"days since {FIRST_DAY} 00:00:00"
        t.calendar = "standard"
        t.axis = "T"
        y = out.createVariable("lat", "f8", ("lat",))
        y.standard_name = "latitude"
        y.units = "degrees_north"
        y.axis = "Y"
        y[:] = lat
        x = out.createVariable("lon", "f8", ("lon",))
        x.standard_name = "longitude"
        x.units = "degrees_east"
        x.axis = "X"
        x[:] = lon
        v = out.createVariable("dose", "f4", ("time", "lat", "lon"), zlib=False, contiguous=False,
                               chunksizes=(1, NLAT, NLON), fill_value=FILL)
        v.long_name = "daily erythemal UV dose (synthetic)"
        v.units = "kJ m-2"
        out.title = "synthetic global daily doses for the reader's benchmark"
        for first in range(0, days, BLOCK_DAYS):
            numbers = list(range(first, min(first + BLOCK_DAYS, days)))
            t[first:first + len(numbers)] = np.asarray(numbers, dtype=np.float64) + 0.5
            v[first:first + len(numbers), :, :] = doses(numbers, lat, lon)
    os.replace(partial, path)


def file_ready(path, days):
    if not path.exists():
        return False
    size = path.stat().st_size
    if not data_bytes(days) <= size <= data_bytes(days) + 16 * 2**20:
        return False
    with netCDF4.Dataset(path) as f:
        return f.variables["dose"].shape == (days, NLAT, NLON)


def timed(command):
    """Wall seconds and peak RSS (KB) of one whole run, by /usr/bin/time -v."""
    start = time.perf_counter()
    run = subprocess.run(["/usr/bin/time", "-v", *command], check=True, capture_output=True, text=True)
    seconds = time.perf_counter() - start
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))
    return seconds, peak, run.stdout


def median_runs(commands, runs):
    """Each command `runs` times, the commands in turn (so that a busy spell
    of the machine falls on all of them): per command the median seconds,
    the median peak RSS (KB), the last run's stdout and every run's seconds."""
    results = [[] for _ in commands]
    for _ in range(runs):
        for command, result in zip(commands, results):
            result.append(timed(command))
    return [(statistics.median(r[0] for r in result), statistics.median(r[1] for r in result), result[-1][2],
             [r[0] for r in result]) for result in results]


def cdo_means(path, shape):
    """cdo's means as [month 1..12][lat][lon] (ascending latitudes), NaN where
    missing; cdo writes only the months the file has, each stamped with a
    date in it."""
    means = np.full((12, *shape), np.nan)
    with netCDF4.Dataset(path) as f:
        t = f.variables["time"]
        months = [d.month for d in netCDF4.num2date(t[:], t.units, getattr(t, "calendar", "standard"))]
        values = np.ma.filled(f.variables["dose"][:].astype(np.float64), np.nan)
        if f.variables["lat"][0] > f.variables["lat"][-1]:
            values = values[:, ::-1, :]
    means[np.asarray(months) - 1] = values
    return means


def compare(ours_path, theirs):
    """Largest relative difference over every cell and month, whether both
    leave the same cells missing, and how many we leave missing."""
    ours = np.fromfile(ours_path, dtype=np.float32).reshape(theirs.shape)
    their_missing = np.isnan(theirs)
    our_missing = np.isnan(ours)
    both = ~our_missing & ~their_missing
    rel = np.abs(ours[both].astype(np.float64) - theirs[both]) / np.abs(theirs[both])
    return float(rel.max()), bool((our_missing == their_missing).all()), int(our_missing.sum())


def cell_months(stdout):
    return [float(m.group(1)) for m in re.finditer(r"^month \d+ (\S+)", stdout, re.M)]


def memory_bound(slab, cells, storage):
    """Our bound in bytes, all but the program and its libraries: the slab,
    the reader's block (one chunk of the file's days, at most the slab), the
    month sums and counts, and netcdf-c's chunk cache (16 MiB by default)
    when the chunks are compressed (the reader reads other chunks past it)."""
    time_chunk, filtered = storage
    cache = 16 * 2**20 if filtered else 0
    return slab * cells * 4 + min(slab, time_chunk) * cells * 4 + 12 * cells * (8 + 4) + cache


def storage_of(path):
    """Days a chunk of the dose (1 when not chunked), and whether its chunks
    pass through a filter (compression, shuffle, checksum)."""
    with netCDF4.Dataset(path) as f:
        dose = f.variables["dose"]
        chunks = dose.chunking()
        if chunks == "contiguous":
            return 1, False
        return chunks[0], any(bool(v) for k, v in (dose.filters() or {}).items() if k != "complevel")


def warm(path):
    """Into the page cache, so that every run reads the same way."""
    with open(path, "rb") as f:
        while f.read(64 * 2**20):
            pass


def table(title, rows):
    print(title + "\n")
    print("| what | wall time | peak RSS | our bound | runs (s) |")
    print("|---|---|---|---|---|")
    for name, (seconds, peak, _, all_runs), bound in rows:
        bound_text = f"{bound / 2**20:.0f} MiB" if bound else "—"
        print(f"| {name} | {seconds:.2f} s | {peak / 1024:.0f} MiB | {bound_text} | "
              f"{' '.join(f'{s:.2f}' for s in all_runs)} |")
    print()


def month_means_runs(program, path, slabs, runs, scratch, extra=()):
    """Times cf_month_means at each slab size ("auto": its default, 4 MiB of
    doses), `cdo ymonmean` and any `extra` (name, command) in turn; checks our
    means against cdo's. Returns the rows, the checks' text, cdo's means,
    whether all agree and the first run's stdout."""
    outs = [Path(scratch) / f"means-{slab}.f32" for slab in slabs]
    cdo_out = Path(scratch) / "ymonmean.nc"
    commands = [[str(program), *([] if slab == "auto" else ["--slab", slab]), str(path), str(out)]
                for slab, out in zip(slabs, outs)]
    commands.append(["cdo", "-s", "-O", "ymonmean", str(path), str(cdo_out)])
    commands += [command for _, command in extra]
    results = median_runs(commands, runs)
    with netCDF4.Dataset(path) as f:
        shape = (f.dimensions["lat"].size, f.dimensions["lon"].size)
    theirs = cdo_means(cdo_out, shape)
    cells = shape[0] * shape[1]
    storage = storage_of(path)
    rows, checks, ok = [], [], True
    for slab, out, command, result in zip(slabs, outs, commands, results):
        days = int(re.search(r"slab (\d+) days", result[2]).group(1))
        worst, same_missing, missing = compare(out, theirs)
        ok = ok and worst < 1e-4 and same_missing
        span = f"{days} day" + ("s" if days != 1 else "")
        checks.append(f"slab of {span}: largest relative difference to cdo over all 12 x {cells} means "
                      f"{worst:.2e}, same missing cells {same_missing} ({missing})")
        name = " ".join(command[:-2]).replace(str(program), "cf_month_means")
        rows.append((f"`{name}` (slab of {span})", result, memory_bound(days, cells, storage)))
    rows.append(("`cdo -s -O ymonmean`", results[len(slabs)], None))
    rows += [(name, result, None) for (name, _), result in zip(extra, results[len(slabs) + 1:])]
    return rows, checks, theirs, ok, results[0][2]


def big_file(folder, days, slabs, runs, program, build):
    folder.mkdir(parents=True, exist_ok=True)
    big = folder / f"global_025_{days}days.nc"
    if file_ready(big, days):
        print(f"using {big}", file=sys.stderr)
    else:
        need = data_bytes(days) * 1.1 + 200e6
        free = shutil.disk_usage(folder).free
        if free < need:
            print(f"{folder}: {free / 1e9:.1f} GB free, {need / 1e9:.1f} GB needed (try --days)", file=sys.stderr)
            return None
        print(f"making {big} ({days} days)", file=sys.stderr)
        start = time.perf_counter()
        make_file(big, days)
        print(f"made in {time.perf_counter() - start:.0f} s", file=sys.stderr)
    warm(big)
    with tempfile.TemporaryDirectory() as scratch:
        # cie's own climatology of the file too, where cie is built: every
        # cell's normals (a month counted when complete by the rules, the
        # polar night's days too), more than cdo's means.
        cie = build / "cie"
        extra = [(f"`cie climatology` of the file{polar} (every cell's normals, CF file)",
                  [str(cie), "--data", str(big), "climatology", str(Path(scratch) / "normals.nc"), *option_list])
                 for polar, option_list in (("", []), (", `--polar-night=off`", ["--polar-night=off"]))]
        rows, checks, theirs, ok, stdout = month_means_runs(program, big, slabs, runs, scratch,
                                                            extra if cie.exists() else [])
        cells = median_runs([[str(program), "--cell", str(i), str(j), str(big)] for i, j in CELLS], runs)
    cell_worst = 0.0
    for (i, j), run in zip(CELLS, cells):
        got = np.asarray(cell_months(run[2]))
        want = theirs[:, i, j]
        valid = ~np.isnan(want)
        if (np.isnan(got) != np.isnan(want)).any():
            cell_worst = math.inf
        else:
            cell_worst = max(cell_worst, float((np.abs(got[valid] - want[valid]) / want[valid]).max()))
    rows += [(f"`cf_month_means --cell {i} {j}` (CfGridSource::ReadCell, {days} days)", run, None)
             for (i, j), run in zip(CELLS, cells)]
    table(f"{big.name}: {big.stat().st_size / 1e9:.2f} GB, {days} days of {NLAT} x {NLON} cells; "
          f"medians of {runs} runs", rows)
    print(stdout.strip())
    for line in checks:
        print(line)
    print(f"cell reads against cdo: largest relative difference {cell_worst:.2e}\n")
    return ok and cell_worst < 1e-4


def sample(data, slabs, runs, program, build):
    cie = build / "cie"
    if not cie.exists():
        print(f"no {cie}: the sample's comparison needs it", file=sys.stderr)
        return None
    if len(list(Path(data).glob("[12][0-9][0-9][0-9].txt"))) != 45:
        print(f"making the 45 sample years in {data}", file=sys.stderr)
        subprocess.run([str(build / "cie-gen-data"), str(data)], check=True, stdout=subprocess.DEVNULL)
    with tempfile.TemporaryDirectory() as scratch:
        netcdf = Path(scratch) / "all.nc"
        subprocess.run([str(cie), "--data", str(data), "to-netcdf", str(netcdf)], check=True,
                       stdout=subprocess.DEVNULL)
        warm(netcdf)
        climatology = ("`cie climatology` of the file (every cell's normals, CF file)",
                       [str(cie), "--data", str(netcdf), "climatology", str(Path(scratch) / "normals.nc")])
        rows, checks, _, ok, stdout = month_means_runs(program, netcdf, slabs, runs, scratch, [climatology])
        size = netcdf.stat().st_size
    table(f"`cie to-netcdf` file of the 45 sample years: {size / 1e6:.0f} MB; medians of {runs} runs", rows)
    print(stdout.strip())
    for line in checks:
        print(line)
    print()
    return ok


def main(argv):
    args = [a for i, a in enumerate(argv[1:], 1)
            if not a.startswith("--") and not (i > 1 and argv[i - 1].startswith("--") and argv[i - 1] != "--skip-big")]
    folder = Path(args[0] if args else "/tmp/cie-bench-big")
    runs = option(argv, "--runs", 3)
    days = option(argv, "--days", 546)
    slabs = option(argv, "--slab", "auto,8").split(",")
    build = Path(option(argv, "--build", str(ROOT / "build")))
    data = option(argv, "--sample", "")
    program = build / "cf_month_means"
    if not program.exists():
        print(f"no {program}: build the bench programs first", file=sys.stderr)
        return 2
    if shutil.which("cdo") is None:
        print("no cdo on PATH", file=sys.stderr)
        return 2
    results = []
    if "--skip-big" not in argv:
        results.append(big_file(folder, days, slabs, runs, program, build))
    if data:
        results.append(sample(Path(data), slabs, runs, program, build))
    if None in results:
        return 2
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
