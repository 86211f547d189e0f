#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every analysis command of cie, run as a user runs it, on four generated
# years: the ones that read years ahead on threads of their own (region
# statistics and daily series, trends, the comparison, grid statistics)
# and the trend of every cell, whose fits share the cores. Each must end
# with status 0 and write its output. Under ThreadSanitizer
# (TSAN_OPTIONS=halt_on_error=1) a report ends the run with another status.
# Usage: analysis_commands.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/cie-gen-data" "$work/data" --years 1990-1993 --seed 3 >/dev/null
cd "$work"
runs=(
  "--region 45..55,5..15 region-stats stats.csv --years 1990-1993"
  "--region 45..55,5..15 region-daily daily.csv --years 1990-1993"
  "--lat 48 --lon 16 trend cell.csv --years 1990-1993"
  "--region 45..55,5..15 trend region.csv --years 1990-1993"
  "trend every-cell.csv --years 1990-1993"
  "compare 1990-1991 1992-1993 change.csv"
  "compare 1990-1991 1992-1993 change.nc"
  "grid-stats grid.csv --years 1990-1993"
)
failures=0
for run in "${runs[@]}"; do
  # shellcheck disable=SC2086  # the run is a list of words on purpose
  set -- $run
  file=""
  for word in "$@"; do
    case $word in *.csv | *.nc) file=$word ;; esac
  done
  status=0
  "$build/cie" --data "$work/data" "$@" >/dev/null 2>"$work/err" || status=$?
  if [ "$status" -ne 0 ] || [ ! -s "$file" ]; then
    echo "FAILED: cie $run: status $status, output ${file}: $(wc -c <"$file" 2>/dev/null || echo none) bytes" >&2
    cat "$work/err" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "all ${#runs[@]} analysis commands ran"
exit "$failures"
