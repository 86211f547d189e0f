#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A NetCDF data set on a grid of its own (a box cut out of the to-netcdf
# file by cdo sellonlatbox): the steps and every subcommand run on it and
# give the year files' figures of those cells byte for byte (the steps'
# table, day value and three exports; the climatology, grid-stats and
# compare in CSV and in NetCDF; the grid's trends but for mk_q, which is
# adjusted over the grid at hand); to-netcdf copies its doses as they are; a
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

# The steps at a cell of the box: the year files' table, day value and
# exports byte for byte (the same whole-degree coordinates in their texts).
steps_agree() {
  local name=$1
  shift
  mkdir "steps.$name" "steps.$name/data" "steps.$name/box"
  (cd "steps.$name/data" && "$cie" --data ../../data "$@" >shown) || fail "steps $name on the year files"
  (cd "steps.$name/box" && "$cie" --data ../../box.nc "$@" >shown) || fail "steps $name on box.nc"
  diff -r "steps.$name/data" "steps.$name/box" >/dev/null ||
    fail "steps $name differ: $(diff -r "steps.$name/data" "steps.$name/box" | head -4)"
  grep -q "Geographic coordinates" "steps.$name/box/shown" || fail "steps $name showed $(head -1 "steps.$name/box/shown")"
}
steps_agree year --from 1991-3-5 --to 1992-2-10 --lat 45 --lon 5 read-year show monthly-stat=stat.csv \
  daily-sums=daily.csv monthly-sums=monthly.csv
steps_agree span --from 1990-6-15 --to 1992-12-31 --lat 50 --lon 0 --sep ';' read-years show monthly-stat=stat.csv \
  daily-sums=daily.csv monthly-sums=monthly.csv
steps_agree corner --from 1992-12-31 --to 1992-12-31 --lat 40 --lon 10 read-year show
# Without --lat/--lon the box's start cell is the one nearest to 50 N 0 E.
steps_agree start --from 1990-1-1 --to 1990-1-1 read-year show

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

# The comparison of two periods: the whole grid's rows at those cells, in
# CSV and, cut by cdo, in NetCDF; overlapping periods and a period of one
# year (no t-test) too.
for periods in "1990-1990 1991-1992" "1990-1991 1991-1992"; do
  read -r a b <<<"$periods"
  "$cie" --data data compare "$a" "$b" all_change.csv
  "$cie" --data box.nc compare "$a" "$b" box_change.csv
  {
    head -2 all_change.csv
    awk -F';' 'NR > 2 && $1 >= 40 && $1 <= 50 && $2 >= 0 && $2 <= 10' all_change.csv
  } >want_change.csv
  [ "$(wc -l <box_change.csv)" = $((2 + 11 * 11 * 13)) ] || fail "box_change.csv has $(wc -l <box_change.csv) lines"
  cmp -s want_change.csv box_change.csv ||
    fail "compare $a $b: the box's differs from the whole grid's: $(diff want_change.csv box_change.csv | head -4)"
  "$cie" --data data compare "$a" "$b" all_change.nc
  "$cie" --data box.nc compare "$a" "$b" box_change.nc
  cdo -s sellonlatbox,0,10,40,50 all_change.nc cut_change.nc 2>/dev/null
  for var in monthly_sum_change welch_p years_a years_b annual_sum_change annual_welch_p annual_years_a \
    annual_years_b; do
    diff <(ncdump -p 17,17 -v "$var" cut_change.nc | sed -n '/^data:/,$p') \
      <(ncdump -p 17,17 -v "$var" box_change.nc | sed -n '/^data:/,$p') >/dev/null ||
      fail "compare $a $b: NetCDF $var differs from the whole grid's"
  done
done
grep -q '^40;0;0;2;[0-9.]*;2;[0-9.]*;-\?[0-9.e-]*;[0-9.e-]\+$' box_change.csv || fail "no Welch p in box_change.csv"
ncdump -h box_change.nc >change_head.txt
grep -q ':period_a = "1990-1991"' change_head.txt || fail "box_change.nc: no period_a"
# A period without a day in the box: refused as the year files' are, nothing written.
if "$cie" --data box.nc compare 1980-1981 1991-1992 none.csv 2>err; then fail "compare of a period without a day ran"; fi
grep -q "^cie: compare 1980-1981: year 1980 is outside 1990\.\.1992$" err || fail "compare 1980-1981: $(cat err)"
[ ! -e none.csv ] || fail "compare of a period without a day wrote none.csv"

# to-netcdf of the box: its days and doses as they are (the cut's own, by
# ncdump), on its grid, the standard calendar kept.
"$cie" --data box.nc to-netcdf box_copy.nc
for var in dose lat lon; do
  diff <(ncdump -p 9,17 -v "$var" box.nc | sed -n '/^data:/,$p' | sed 1,2d) \
    <(ncdump -p 9,17 -v "$var" box_copy.nc | sed -n '/^data:/,$p' | sed 1,2d) >/dev/null ||
    fail "the copy's $var differs from box.nc's"
done
ncdump -h box_copy.nc >copy_head.txt
grep -q 'time = UNLIMITED ; // (1096 currently)' copy_head.txt || fail "box_copy.nc: $(grep 'time =' copy_head.txt)"
grep -q 'time:units = "days since 1990-01-01"' copy_head.txt || fail "box_copy.nc: $(grep 'time:units' copy_head.txt)"
grep -q 'time:calendar = "standard"' copy_head.txt || fail "box_copy.nc: $(grep 'time:calendar' copy_head.txt)"
"$cie" --data box_copy.nc climatology copy_normals.csv
cmp -s box.csv copy_normals.csv || fail "the copy's climatology differs from the box's"
"$cie" --data box.nc to-netcdf box_1991.nc --years 1991-1991
ncdump -h box_1991.nc >copy_head.txt
grep -q 'time = UNLIMITED ; // (365 currently)' copy_head.txt || fail "to-netcdf --years 1991-1991: $(grep 'time =' copy_head.txt)"

# A data set of a file a year with 1991 left out: the copy holds the days
# there are (1992 starts 730 days after 1990), compare of the years there
# are gives the year files' rows, and a span without a day is refused.
cdo -s splityear box.nc year_
"$cie" --data 'year_199[02].nc' to-netcdf gap_copy.nc
ncdump -v time gap_copy.nc >gap_time.txt
grep -q 'time = UNLIMITED ; // (731 currently)' gap_time.txt || fail "gap_copy.nc: $(grep 'time =' gap_time.txt)"
tr -d ' \n' <gap_time.txt | grep -q '363,364,730,731,' || fail "gap_copy.nc: the days after the gap are not 730 on"
"$cie" --data data compare 1990-1990 1992-1992 all_gap.csv
"$cie" --data 'year_199[02].nc' compare 1990-1990 1992-1992 gap_change.csv
{
  head -2 all_gap.csv
  awk -F';' 'NR > 2 && $1 >= 40 && $1 <= 50 && $2 >= 0 && $2 <= 10' all_gap.csv
} | cmp -s - gap_change.csv || fail "compare of the data set without 1991 differs from the year files'"
if "$cie" --data 'year_199[02].nc' compare 1991-1991 1991-1991 none.csv 2>err; then fail "compare of no day ran"; fi
[ "$(grep -c "^cie: no day of 1991 in year_1990.nc and 1 more\.$" err)" = 2 ] || fail "compare of no day: $(cat err)"
[ ! -e none.csv ] || fail "compare of no day wrote none.csv"
if "$cie" --data 'year_199[02].nc' to-netcdf none.nc --years 1991-1991 2>err; then fail "a copy of no day ran"; fi
grep -q "^cie: no day of 1991 in year_1990.nc and 1 more\.$" err || fail "a copy of no day: $(cat err)"
[ ! -e none.nc ] || fail "a copy of no day wrote none.nc"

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
