#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# NCO's record tools on to-netcdf files, whose time is the record
# (unlimited) dimension: ncrcat joins two years' files into the file of
# both years, and ncra -d time,0,30 averages a January into cie's own
# average daily sum of that January (grid-stats). The chunks of the doses
# stay 31 days of the whole grid. NCO is installed by tools/install-deps.sh:
# a missing tool fails.
# Usage: nco_record_tools.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in ncrcat ncra ncdump /usr/bin/python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/install-deps.sh installs it)"
done
/usr/bin/python3 -c 'import netCDF4' || fail "python3-netcdf4 is needed (tools/install-deps.sh)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/cie-gen-data" data --years 1960-1961 --seed 7 >/dev/null
for span in 1960 1961 1960-1961; do
  "$build/cie" --data data to-netcdf "uv-$span.nc" --years "$span" 2>/dev/null
done
"$build/cie" --data data grid-stats jan1961.nc --years 1961 2>/dev/null

header=$(ncdump -hs uv-1960.nc)
grep -q 'time = UNLIMITED ; // (366 currently)' <<<"$header" || fail "time is not the record dimension: $(grep 'time =' <<<"$header")"
grep -q 'dose:_ChunkSizes = 31, 50, 61 ;' <<<"$header" || fail "the doses are not in chunks of 31 days: $(grep 'dose:_ChunkSizes' <<<"$header")"
grep -q ':references = ' <<<"$header" || fail "no references attribute"

ncrcat -O uv-1960.nc uv-1961.nc joined.nc 2>"$work/err" || fail "ncrcat: $(cat "$work/err")"
ncra -O -d time,0,30 uv-1961.nc january.nc 2>"$work/err" || fail "ncra -d time,0,30: $(cat "$work/err")"

/usr/bin/python3 - <<'PY' || fail "the NCO results differ from cie's"
import sys
import netCDF4
import numpy as np

def read(name, var):
    with netCDF4.Dataset(name) as nc:
        return np.ma.filled(nc[var][:].astype(np.float64), np.nan)

ok = True
def same(what, got, want, rtol=0.0):
    global ok
    if got.shape != want.shape or not np.allclose(got, want, rtol=rtol, atol=0.0, equal_nan=True):
        print(f"{what}: {got.shape} vs {want.shape}", file=sys.stderr)
        ok = False

for var in ("time", "time_bnds", "dose"):
    same(f"ncrcat {var}", read("joined.nc", var), read("uv-1960-1961.nc", var))
# ncra leaves out _FillValue days, as grid-stats leaves out days without a dose.
mean = read("january.nc", "dose")[0]
same("ncra January mean", mean, read("jan1961.nc", "avg_daily_sum")[0], rtol=1e-6)
same("ncra January time", read("january.nc", "time"), np.array([365.0 * 3 + 1 + 15]))
sys.exit(0 if ok else 1)
PY
echo "ncrcat joins two years' files; ncra of a month equals grid-stats' January"
