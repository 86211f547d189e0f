#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A NetCDF data set on a grid of its own (a box cut out of the to-netcdf
# file by cdo sellonlatbox): climatology runs on it and gives the year
# files' normals of those cells byte for byte, in CSV and in NetCDF; every
# other subcommand, and the steps, refuse it with the grid and what runs
# on it, and write nothing. A missing cdo fails.
# Usage: other_grid_commands.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
cie="$build/cie"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/cie-gen-data" data --years 1990-1992 --seed 3 >/dev/null
"$cie" --data data to-netcdf all.nc --years 1990-1992 >/dev/null
cdo -s sellonlatbox,0,10,40,50 all.nc box.nc

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

refused() {
  local name=$1
  shift
  mkdir "run.$name"
  if (cd "run.$name" && "$cie" --data ../box.nc "$@" >printed 2>err); then
    fail "$name ran on another grid"
  fi
  grep -q "box.nc: its grid (latitudes: 11 from 40 to 50; longitudes: 11 from 0 to 10) is not the year files' grid .*; on another grid only climatology runs\.$" "run.$name/err" ||
    fail "$name: $(cat "run.$name/err")"
  [ "$(ls "run.$name")" = "$(printf 'err\nprinted')" ] || fail "$name wrote $(ls "run.$name")"
}
refused grid-stats grid-stats grid.csv
refused region-stats --region 45..46,5..6 region-stats stats.csv
refused region-daily --region 45..46,5..6 region-daily daily.csv
refused trend trend every.csv
refused compare compare 1990-1990 1991-1992 change.csv
refused to-netcdf to-netcdf copy.nc
refused steps --lat 45 --lon 5 read-year show

# The box's normals are the whole grid's at those cells: the same rows.
"$cie" --data data climatology all.csv --years 1990-1992
"$cie" --data box.nc climatology box.csv
{
  head -2 all.csv
  awk -F';' 'NR > 2 && $1 >= 40 && $1 <= 50 && $2 >= 0 && $2 <= 10' all.csv
} >want.csv
[ "$(wc -l <box.csv)" = $((2 + 11 * 11 * 13)) ] || fail "box.csv has $(wc -l <box.csv) lines"
cmp -s want.csv box.csv || fail "the box's climatology differs from the whole grid's: $(diff want.csv box.csv | head -4)"

# In NetCDF the same, the cut made by cdo from the whole grid's file.
"$cie" --data data climatology all_normals.nc --years 1990-1992
"$cie" --data box.nc climatology box_normals.nc
# (cdo warns that the scalar annual_time is no coordinate it can place: not ours to fix here.)
cdo -s sellonlatbox,0,10,40,50 all_normals.nc cut_normals.nc 2>/dev/null
for var in mean_monthly_sum mean_daily_dose min_daily_dose max_daily_dose years mean_annual_sum annual_years; do
  diff <(ncdump -p 17,17 -v "$var" cut_normals.nc | sed -n '/^data:/,$p') \
    <(ncdump -p 17,17 -v "$var" box_normals.nc | sed -n '/^data:/,$p') >/dev/null ||
    fail "NetCDF $var differs from the whole grid's"
done
ncdump -v lat_bnds box_normals.nc >bounds.txt
grep -q '39.5, 40.5' bounds.txt || fail "box_normals.nc lat_bnds: $(tail -3 bounds.txt)"
ncdump -h box_normals.nc >head.txt
grep -q ':source = "Daily erythemally weighted (CIE) UV doses of the variable dose of a CF NetCDF data set' head.txt ||
  fail "box_normals.nc source: $(grep source head.txt)"

# A span outside the file's years: refused as a year outside the year files' is, no file.
if "$cie" --data box.nc climatology none.csv --years 2000-2001 2>err; then fail "a span without a day ran"; fi
grep -q "^cie: --years 2000-2001: year 2000 is outside 1990\.\.1992$" err || fail "span without a day: $(cat err)"
[ ! -e none.csv ] || fail "a span without a day wrote none.csv"

[ "$failures" = 0 ] || exit 1
