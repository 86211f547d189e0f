#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The climatology, the trends, a region's days, the comparison of two
# periods and the table's figures (grid-stats) read a slab of days at a
# time (the path of grids other than the year files') equal the year grids'
# ones bit for bit (each CHECK program compares one of them), on the
# to-netcdf file of generated year files with gaps put in: a month with 12
# missing days at 50 N, one with a run of 5 at 60 N, a whole missing
# latitude day at 70 N (no line at all), and polar night at 78..80 N (no
# dose from December 10 to January 5 in any year).
# Usage: streamed_climatology.sh BUILD_DIR CHECK...
set -euo pipefail
build=$(cd "$1" && pwd)
shift
checks=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/cie-gen-data" data --years 1990-1994 --seed 11 >/dev/null
awk 'BEGIN { FS = OFS = "  " }
  { split($1, k, " ") }
  k[2] == 3 && k[3] <= 12 && k[4] == "50.0" { for (i = 2; i <= NF; ++i) $i = "-1.0" }
  { print }' data/1991.txt >data/1991.new && mv data/1991.new data/1991.txt
awk 'BEGIN { FS = OFS = "  " }
  { split($1, k, " ") }
  k[2] == 6 && k[3] >= 10 && k[3] <= 14 && k[4] == "60.0" { for (i = 2; i <= NF; ++i) $i = "-1.0" }
  { print }' data/1992.txt >data/1992.new && mv data/1992.new data/1992.txt
for year in 1990 1991 1992 1993 1994; do
  awk 'BEGIN { FS = OFS = "  " }
    { split($1, k, " ") }
    k[4] + 0 >= 78 && ((k[2] == 12 && k[3] >= 10) || (k[2] == 1 && k[3] <= 5)) { for (i = 2; i <= NF; ++i) $i = "-1.0" }
    { print }' data/$year.txt >data/$year.new && mv data/$year.new data/$year.txt
done
grep -v '^1993 7 4 70.0  ' data/1993.txt >data/1993.new && mv data/1993.new data/1993.txt
[ "$(grep -c '^1991 3 5 50.0  -1.0  ' data/1991.txt)" = 1 ]
"$build/cie" --data data to-netcdf all.nc --years 1990-1994 >/dev/null
for check in "${checks[@]}"; do "$check" all.nc 1990 1994; done
