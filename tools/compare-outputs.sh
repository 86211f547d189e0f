#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the same command lines with two builds of `cie` and compares every
# output byte for byte: `show` for a few cells and spans, the three exports
# with both separators, grid-stats as CSV, the region, trend and comparison
# files, and the NetCDF files (as ncdump text, since the HDF5 container is
# not byte-stable; their `history` carries the time of the run, so it is
# left out).
# Usage: tools/compare-outputs.sh OLD_CIE NEW_CIE DATA_DIR
# Exits 0 when every output is identical, 1 (naming the first difference) else.
set -euo pipefail
old=$(realpath "$1") new=$(realpath "$2") data=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

runs=(
  "--lat 50 --lon 0 read-year show"
  "--from 1960-1-1 --to 1969-12-31 --lat 48 --lon 16 read-years show"
  "--from 1958-6-15 --to 2002-12-31 --lat 31 --lon -25 read-years show read-year show"
  "--from 1975-6-1 --to 1976-2-10 --lat 80 --lon 35 read-years monthly-stat=stat.csv daily-sums=daily.csv monthly-sums=monthly.csv show"
  "--sep , --from 1961-1-1 --to 1962-12-31 --lat 45 --lon -5 read-year monthly-stat=stat.csv daily-sums=daily.csv monthly-sums=monthly.csv show"
  "--from 2000-1-1 --to 1990-12-31 read-years show monthly-sums=monthly.csv"
  "grid-stats grid.csv --years 1958-1960"
  "--sep , grid-stats grid.csv --years 1990-1991"
  "grid-stats grid.nc --years 1958-1959"
  "to-netcdf doses.nc --years 1960-1961"
  "--region 45..55,5..15 region-stats show --years 1958-2002"
  "--region 66..80,-25..35 region-stats stats.csv --years 1960-1965"
  "--region 45..55,5..15 region-daily daily.csv --years 1990-1992"
  "--lat 48 --lon 16 trend show"
  "--region 45..55,5..15 trend trend.csv --years 1960-2000"
  "trend trends.csv --years 1970-2002"
  "compare 1958-1967 1993-2002 change.csv"
  "compare 1960-1961 1990-1991 change.nc"
)

status=0
for i in "${!runs[@]}"; do
  for side in old new; do
    dir="$work/$side/$i"
    mkdir -p "$dir"
    program=$old
    [ "$side" = new ] && program=$new
    # shellcheck disable=SC2086  # the run is a list of words on purpose
    (cd "$dir" && "$program" --data "$data" ${runs[$i]} >stdout 2>stderr; echo $? >status) || true
    for nc in "$dir"/*.nc; do
      [ -e "$nc" ] && ncdump "$nc" | sed -e '1d' -e '/:history = /d' >"$nc.cdl" && rm "$nc"
    done
  done
  if ! diff -r "$work/old/$i" "$work/new/$i" >"$work/diff" 2>&1; then
    echo "differs: cie ${runs[$i]}" >&2
    head -20 "$work/diff" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "all ${#runs[@]} runs give identical outputs"
exit $status
