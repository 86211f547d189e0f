#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every figure of `cie grid-stats OUT.csv` is the text `cie read-years show`
# prints for the same cell and span (checked for a few cells, both ends of
# the grid included, with a missing year); where show has no dose to show
# (0, 0, 9999, -9999) grid-stats leaves the four fields empty.
# Usage: grid_stats_matches_show.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/cie-gen-data" "$work/data" --years 1958-1961 --seed 9 >/dev/null
rm "$work/data/1959.txt"
"$build/cie" --data "$work/data" grid-stats "$work/grid.csv" --years 1958-1961 2>/dev/null
empty_months=0
for cell in "50 0" "31 -25" "80 35" "47 -3"; do
  set -- $cell
  # show: rows 2..14 of the table, cells right-justified; grid-stats: lat;lon;month;4 figures.
  expected=$("$build/cie" --data "$work/data" --from 1958-1-1 --to 1961-12-31 --lat "$1" --lon "$2" read-years show |
    sed -n '3,15p' | awk -F'\t' '{ for (i = 2; i <= 5; i++) { gsub(/^ +/, "", $i) } print $2 ";" $3 ";" $4 ";" $5 }' |
    sed 's/^0\.00000;0\.00000;9999\.00000;-9999\.00000$/;;;/')
  actual=$(tr -d '\r' <"$work/grid.csv" | awk -F';' -v lat="$1" -v lon="$2" '$1 == lat && $2 == lon { print $4 ";" $5 ";" $6 ";" $7 }')
  if [ "$expected" != "$actual" ]; then
    echo "grid-stats differs from show at $1 N $2 E" >&2
    diff <(echo "$expected") <(echo "$actual") >&2 || true
    exit 1
  fi
  empty_months=$((empty_months + $(grep -c '^;;;$' <<<"$actual" || true)))
done
# 80 N lies in polar night in winter: the empty case is among those checked.
[ "$empty_months" -gt 0 ] || { echo "no month without a dose among the checked cells" >&2; exit 1; }
echo "grid-stats agrees with show for every checked cell ($empty_months months without a dose)"
