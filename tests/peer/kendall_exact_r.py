#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The Mann-Kendall p of `cie trend` for short series without ties
(n = 3..10) against R's cor.test(x, y, method = "kendall", exact = TRUE),
on year files of one cell whose monthly sums are chosen: each month a
different order of distinct sums (rising, falling, shuffled). Below 3 years
there is no p. A missing Rscript fails the test.

    kendall_exact_r.py BUILD_DIR
"""
import csv
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import climate_fixture as fx  # noqa: E402

if shutil.which("Rscript") is None:
    sys.exit("FAIL: the peer Rscript is missing; install r-base-core")

BUILD = sys.argv[1]
CIE = os.path.join(BUILD, "cie")
LAT, LON, FIRST, YEARS = 48, 16, 1960, 10
R_PROGRAM = r"""
cases <- read.table(file("stdin"), sep = ";", header = FALSE, col.names = c("id", "y"), colClasses = "character")
for (i in seq_len(nrow(cases))) {
  y <- as.numeric(strsplit(cases$y[i], ",")[[1]])
  p <- cor.test(seq_along(y), y, method = "kendall", exact = TRUE)$p.value
  cat(cases$id[i], ";", sprintf("%.17g", p), "\n", sep = "")
}
"""


def month_units():
    """Every day of month m in year i holds units[m][i] (0.0001 kJ/m2): the
    month's sums are distinct, in an order of their own."""
    rng = random.Random(19)
    units = {}
    for m in range(1, 13):
        order = list(range(YEARS))
        if m == 1:
            pass  # rising
        elif m == 2:
            order.reverse()
        else:
            rng.shuffle(order)
        units[m] = [10000 + 1370 * order[i] + 7 * m for i in range(YEARS)]
    return units


def main():
    failures = []
    units = month_units()
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        fx.write_cell_series(data, LAT, LON, FIRST, units)
        cases, got = [], {}
        for n in range(2, YEARS + 1):
            out = subprocess.run([CIE, "--data", data, "--lat", str(LAT), "--lon", str(LON), "trend", "-",
                                  f"--years={FIRST}-{FIRST + n - 1}"], check=True, capture_output=True, text=True).stdout
            rows = list(csv.DictReader([x for x in out.splitlines() if not x.startswith("#")], delimiter=";"))
            for row in rows:
                m = int(row["month"])
                if m == 0:
                    continue  # the annual sums are those of the months: not chosen
                if int(row["years"]) != n:
                    failures.append(f"n={n} month {m}: {row['years']} years fitted")
                    continue
                if n < 3:
                    if row["mk_p"] != "":
                        failures.append(f"n={n} month {m}: p {row['mk_p']}, but a p needs 3 values")
                    continue
                id_ = f"{n}_{m}"
                cases.append(f"{id_};" + ",".join(str(u) for u in units[m][:n]))
                got[id_] = row["mk_p"]
        r = subprocess.run(["Rscript", "-e", R_PROGRAM], input="\n".join(cases) + "\n", check=True,
                           capture_output=True, text=True).stdout
        want = dict(line.split(";") for line in r.split())
        if set(want) != set(got):
            failures.append(f"R answered {len(want)} of {len(got)} cases")
        for id_, p in want.items():
            g = got.get(id_, "")
            # R sums its tail with a rounding of about 1e-16 absolute: at
            # 2 / 10! that is 1e-10 relative.
            if g == "" or abs(float(g) - float(p)) > 1e-9 * float(p) + 1e-15:
                failures.append(f"n, month {id_}: cie p {g!r}, R exact p {p}")
    for f in failures[:20]:
        print("FAIL:", f)
    if failures:
        sys.exit(f"{len(failures)} p-values disagree")
    print(f"cie's exact Mann-Kendall p agrees with R in {len(want)} series of 3..{YEARS} years")


main()
