#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A NetCDF data set on a grid of its own (a box cut out of the to-netcdf
# file by cdo sellonlatbox): climatology, trend, region-stats, region-daily
# and grid-stats run on it and give the year files' figures of those cells
# byte for byte (the climatology and grid-stats in CSV and in NetCDF; the
# grid's trends but for mk_q, which
# is adjusted over the grid at hand); every other subcommand, and the
# steps, refuse it with the grid and what runs on it, and write nothing; a
# place outside the box is refused as the year files' grid refuses one
# outside it. A missing cdo fails.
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
  grep -q "box.nc: its grid (latitudes: 11 from 40 to 50; longitudes: 11 from 0 to 10) is not the year files' grid .*; on another grid only climatology, trend, region-stats, region-daily and grid-stats run\.$" "run.$name/err" ||
    fail "$name: $(cat "run.$name/err")"
  [ "$(ls "run.$name")" = "$(printf 'err\nprinted')" ] || fail "$name wrote $(ls "run.$name")"
}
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

# grid-stats, by the table's rules: the whole grid's rows at those cells,
# over the data set's years and over a part of them.
for years in 1990-1992 1991-1992; do
  "$cie" --data data grid-stats "all_stats.$years.csv" --years "$years"
  if [ "$years" = 1990-1992 ]; then
    "$cie" --data box.nc grid-stats "box_stats.$years.csv"
  else
    "$cie" --data box.nc grid-stats "box_stats.$years.csv" --years "$years"
  fi
  {
    head -2 "all_stats.$years.csv"
    awk -F';' 'NR > 2 && $1 >= 40 && $1 <= 50 && $2 >= 0 && $2 <= 10' "all_stats.$years.csv"
  } >"want_stats.$years.csv"
  [ "$(wc -l <"box_stats.$years.csv")" = $((2 + 11 * 11 * 13)) ] ||
    fail "box_stats.$years.csv has $(wc -l <"box_stats.$years.csv") lines"
  cmp -s "want_stats.$years.csv" "box_stats.$years.csv" ||
    fail "the box's grid-stats over $years differ from the whole grid's: $(diff "want_stats.$years.csv" "box_stats.$years.csv" | head -4)"
done
"$cie" --data data grid-stats all_stats.nc --years 1990-1992
"$cie" --data box.nc grid-stats box_stats.nc
cdo -s sellonlatbox,0,10,40,50 all_stats.nc cut_stats.nc 2>/dev/null
for var in avg_monthly_sum avg_daily_sum min_daily_sum max_daily_sum avg_annual_sum period_avg_daily_sum \
  period_min_daily_sum period_max_daily_sum; do
  diff <(ncdump -p 17,17 -v "$var" cut_stats.nc | sed -n '/^data:/,$p') \
    <(ncdump -p 17,17 -v "$var" box_stats.nc | sed -n '/^data:/,$p') >/dev/null ||
    fail "grid-stats NetCDF $var differs from the whole grid's"
done
ncdump -h box_stats.nc >stats_head.txt
grep -q ':source = "Daily erythemally weighted (CIE) UV doses of the variable dose of a CF NetCDF data set' stats_head.txt ||
  fail "box_stats.nc source: $(grep source stats_head.txt)"
grep -q 'lat = 11 ;' stats_head.txt || fail "box_stats.nc is not on the box's grid: $(grep ' = ' stats_head.txt | head -4)"

# The grid's trends: the whole grid's rows at those cells, mk_q aside.
"$cie" --data data trend all_trends.csv --years 1990-1992
"$cie" --data box.nc trend box_trends.csv
{
  sed -n 2p all_trends.csv
  awk -F';' 'NR > 2 && $1 >= 40 && $1 <= 50 && $2 >= 0 && $2 <= 10' all_trends.csv
} | cut -d';' -f1-16 >want_trends.csv
[ "$(wc -l <box_trends.csv)" = $((2 + 11 * 11 * 13)) ] || fail "box_trends.csv has $(wc -l <box_trends.csv) lines"
sed 1d box_trends.csv | cut -d';' -f1-16 | cmp -s want_trends.csv - ||
  fail "the box's trends differ from the whole grid's: $(sed 1d box_trends.csv | cut -d';' -f1-16 | diff want_trends.csv - | head -4)"
[ "$(head -1 box_trends.csv)" = "$(head -1 all_trends.csv)" ] || fail "box_trends.csv says $(head -1 box_trends.csv)"

# A cell's trends, a region's trends and days: the same files byte for byte.
same() {
  local name=$1
  shift
  "$cie" --data data --years 1990-1992 "$@" "want.$name" || fail "$name on the year files"
  "$cie" --data box.nc "$@" "box.$name" || fail "$name on box.nc"
  cmp -s "want.$name" "box.$name" || fail "$name differs: $(diff "want.$name" "box.$name" | head -4)"
}
same cell_trend.csv trend --lat 45 --lon 5
same region_trend.csv trend --region 42..47,3..9
same region_daily.csv region-daily --region 42..47,3..9
same region_stats.csv region-stats --region 42..47,3..9
same edge_daily.csv region-daily --region 40..50,0..0 --min-coverage 100
[ "$(wc -l <box.region_daily.csv)" = $((2 + 365 + 365 + 366)) ] || fail "region_daily has $(wc -l <box.region_daily.csv) lines"

# --lat/--lon on the box name the nearest centre (the southern or western
# one of two equally near): the year files' file of that cell.
nearest() {
  local lat=$1 lon=$2 cell_lat=$3 cell_lon=$4
  "$cie" --data data --years 1990-1992 trend --lat "$cell_lat" --lon "$cell_lon" want.nearest.csv
  "$cie" --data box.nc trend --lat "$lat" --lon "$lon" box.nearest.csv || fail "trend --lat $lat --lon $lon"
  cmp -s want.nearest.csv box.nearest.csv || fail "--lat $lat --lon $lon is not the cell $cell_lat N $cell_lon E"
}
nearest 44.5 5.5 44 5
nearest 44.51 5.49 45 5
nearest 39.5 10.5 40 10
nearest 50.2 -0.2 50 0

# A place outside the box: the year files' words with the box's extent; nothing written.
outside() {
  local want=$1
  shift
  if "$cie" --data box.nc "$@" out.csv 2>err; then fail "$* ran"; fi
  grep -qx "cie: $want" err || fail "$*: $(head -1 err)"
  [ ! -e out.csv ] || fail "$* wrote out.csv"
}
outside "--region 38..45,2..4: latitude 38 is outside the grid's 39.5..50.5" region-daily --region 38..45,2..4
outside "--region 40..45,2..12: longitude 12 is outside the grid's -0.5..10.5" trend --region 40..45,2..12
outside "--lat 51: latitude 51 is outside the grid's 39.5..50.5" trend --lat 51 --lon 5
outside "--lon -1: longitude -1 is outside the grid's -0.5..10.5" trend --lat 45 --lon -1
outside "--lat wants degrees north, such as 48 or 47.25, got 'x'" trend --lat x --lon 5
# The year files' grid keeps its own words.
if "$cie" --data data region-daily --region 20..45,2..4 out.csv 2>err; then fail "20..45 ran"; fi
grep -qx "cie: --region 20..45,2..4: latitude 20 is outside 31..80" err || fail "year files' region: $(head -1 err)"

# A span outside the file's years: refused as a year outside the year files' is, no file.
if "$cie" --data box.nc climatology none.csv --years 2000-2001 2>err; then fail "a span without a day ran"; fi
grep -q "^cie: --years 2000-2001: year 2000 is outside 1990\.\.1992$" err || fail "span without a day: $(cat err)"
[ ! -e none.csv ] || fail "a span without a day wrote none.csv"

[ "$failures" = 0 ] || exit 1
