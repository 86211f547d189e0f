#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The year files written to NetCDF by to-netcdf and read back as a data
# source give the same table, exports and analyses byte for byte: as one
# file, and as one file per year named by a pattern. One dose <= 0 is put
# into a year file first: the NetCDF file holds it as missing, so the day
# value and the daily sums of that day are the only figures that differ.
# A file of other years is read over its own years.
# Usage: netcdf_round_trip.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
cie="$build/cie"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/cie-gen-data" data --years 1990-1993 --seed 5 >/dev/null
# 1991-03-05 at 50 N: the dose at 0 E (the 26th of the line) becomes -0.5.
awk 'BEGIN { FS = OFS = "  " } $1 == "1991 3 5 50.0" { $27 = "-0.5" } { print }' data/1991.txt >data/1991.new
mv data/1991.new data/1991.txt
grep -q '^1991 3 5 50.0  .*  -0.5  ' data/1991.txt
"$cie" --data data to-netcdf all.nc --years 1990-1993 >/dev/null
mkdir years
for y in 1990 1991 1992 1993; do "$cie" --data data to-netcdf "years/uv_$y.nc" --years $y >/dev/null; done

failures=0
# Runs one cie command line on each source, each in a folder of its own:
# every file it writes, and what it prints, must be the year files' byte for byte.
same() {
  local name=$1
  shift
  for source in data all.nc 'years/uv_*.nc'; do
    local run=$work/run.${source//[^a-z0-9]/_}
    rm -rf "$run" && mkdir "$run"
    if ! (cd "$run" && "$cie" --data "$work/$source" "$@" >printed 2>"$work/err"); then
      echo "FAILED: $name on $source: $(cat "$work/err")" >&2
      failures=$((failures + 1))
      continue
    fi
    [ "$source" = data ] && continue
    if ! diff -r "$work/run.data" "$run" >"$work/diff"; then
      echo "FAILED: $name on $source differs from the year files':" >&2
      head -6 "$work/diff" >&2
      failures=$((failures + 1))
    fi
  done
}

same "the steps" --from 1990-2-1 --to 1993-11-30 --lat 48 --lon 16 \
  read-year show read-years show monthly-stat=stat.csv monthly-sums=sums.csv daily-sums=daily.csv
same "the steps at 50 N 1 E" --from 1991-1-1 --to 1991-12-31 --lat 50 --lon 1 read-year show daily-sums=daily.csv
same grid-stats grid-stats grid.csv --years 1990-1993
same region-stats --region 45..55,5..15 region-stats stats.csv --years 1990-1993
same region-daily --region 45..55,5..15 region-daily daily.csv --years 1990-1993
same "trend of a cell" --lat 48 --lon 16 trend cell.csv --years 1990-1993
same "trend of every cell" trend every.csv --years 1990-1993
same compare compare 1990-1991 1992-1993 change.csv
same climatology climatology normals.csv --years 1990-1993

# The one dose <= 0: the year file's day value and daily sum show it, the
# NetCDF file's hold no dose there (0); the table, which counts only doses
# > 0, and the other days are the same.
for source in data all.nc; do
  "$cie" --data "$work/$source" --from 1991-3-5 --to 1991-3-6 --lat 50 --lon 0 \
    read-year show daily-sums="$work/daily.$source.csv" >"$work/shown.$source"
done
expect_only() {
  local what=$1 expected=$2
  local got
  got=$(diff "$work/$what.data" "$work/$what.all.nc" | grep '^[<>]' | tr -d '\r' | tr '\n' '|' || true)
  if [ "$got" != "$expected" ]; then
    echo "FAILED: $what of the dose -0.5: differences '$got', expected '$expected'" >&2
    failures=$((failures + 1))
  fi
}
mv "$work/daily.data.csv" "$work/daily.data" && mv "$work/daily.all.nc.csv" "$work/daily.all.nc"
expect_only shown "< -0.50000|> 0.00000|"
expect_only daily "< 1991; 3; 5;-0.50000|> 1991; 3; 5; 0.00000|"

# The same doses 28 years later (the same leap years), read from 2018-2021:
# the dates typed, the steps' start dates and the spans left out follow the
# file's years, and what comes out is the 1990s' with the years renamed. A
# year outside the file's is refused as one outside the year files' is.
ncatted -O -h -a units,time,o,c,"days since 1986-01-01" all.nc later.nc
later() {
  local name=$1 before=$2 after=$3
  shift 3
  rm -rf "$work/before" "$work/after" && mkdir "$work/before" "$work/after"
  # shellcheck disable=SC2086 # the arguments are words
  if ! (cd "$work/before" && "$cie" --data "$work/all.nc" $before >printed 2>&1) ||
    ! (cd "$work/after" && "$cie" --data "$work/later.nc" $after >printed 2>&1); then
    echo "FAILED: $name: $(cat "$work/before/printed" "$work/after/printed")" >&2
    failures=$((failures + 1))
    return
  fi
  for file in "$work/before"/*; do
    # A year is a number of its own, not digits inside a dose.
    perl -pe 's/(?<![0-9.])(199[0-3])(?![0-9]|\.[0-9])/$1 + 28/ge' "$file" >"$file.later"
    if ! diff "$file.later" "$work/after/$(basename "$file")" >"$work/diff"; then
      echo "FAILED: $name: $(basename "$file") is not the 1990s' 28 years later:" >&2
      head -6 "$work/diff" >&2
      failures=$((failures + 1))
    fi
  done
}
later "the steps, their dates typed" "--from 1991-2-1 --to 1993-11-30 --lat 48 --lon 16 read-year show read-years show" \
  "--from 2019-2-1 --to 2021-11-30 --lat 48 --lon 16 read-year show read-years show"
later "the steps from the file's first to its last year" "--to 1993-12-31 read-years show monthly-sums=sums.csv" \
  "read-years show monthly-sums=sums.csv"
later "climatology over the file's years" "climatology normals.csv --years 1990-1993" "climatology normals.csv"
later "grid-stats over years typed" "grid-stats grid.csv --years 1991-1992" "grid-stats grid.csv --years 2019-2020"
refused=$("$cie" --data later.nc --from 1991-1-1 read-year show 2>&1 || true)
if [ "$refused" != "cie: --from 1991-1-1: year 1991 is outside 2018..2021
Try 'cie --help' for more information." ]; then
  echo "FAILED: a year before the file's: '$refused'" >&2
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "every command gives the year files' output from the NetCDF sources"
exit "$failures"
