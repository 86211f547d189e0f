#!/usr/bin/python3
"""Times, side by side on the same year files, `cat` of all files, our
45-year read (`cie read-years show`, one cell) and pandas computing the same
figures, and prints each as a ratio to cat. Medians of several runs.

    bench/compare_peers.py [DATA] [--runs N]
"""
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def median_seconds(command, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main(argv):
    data = argv[1] if len(argv) > 1 and not argv[1].startswith("--") else str(ROOT / "data")
    runs = int(argv[argv.index("--runs") + 1]) if "--runs" in argv else 5
    files = sorted(str(p) for p in Path(data).glob("[12][0-9][0-9][0-9].txt"))
    if len(files) != 45:
        print(f"need the 45 year files 1958-2002 in {data} (build/cie-gen-data {data})", file=sys.stderr)
        return 2
    size = sum(Path(f).stat().st_size for f in files)
    cie = str(ROOT / "build" / "cie")
    scratch = tempfile.TemporaryDirectory()
    grid_csv = str(Path(scratch.name) / "grid.csv")
    figures = [
        ("cat of all files", ["cat", *files], runs),
        ("cie read-years (one cell)", [cie, "--data", data, "read-years", "show"], runs),
        ("cie grid-stats (every line)", [cie, "--data", data, "grid-stats", grid_csv], runs),
        ("pandas.read_csv, same figures", [sys.executable, str(ROOT / "bench" / "cell_stats_pandas.py"),
                                           data, "1958", "2002", "50", "0"], max(1, runs // 2)),
    ]
    print(f"{len(files)} files, {size / 1e6:.0f} MB, medians of {runs} runs")
    measured = []
    for name, command, n in figures:
        seconds = median_seconds(command, n)
        measured.append(seconds)
        print(f"{name:30s} {seconds:8.3f} s  {seconds / measured[0]:6.1f} x cat  {size / seconds / 1e6:7.0f} MB/s")
    print(f"pandas / cie read-years: {measured[3] / measured[1]:.1f} x")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
