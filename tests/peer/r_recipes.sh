#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The R recipes of docs/r_recipes.md (tests/peer/r_recipes.R) read the three
# exports, the grid-stats CSV (";" and ","), the trend and the climatology
# CSV of one cell whose doses are known. A missing Rscript fails.
#
#   r_recipes.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
command -v Rscript >/dev/null || { echo "FAIL: the peer Rscript is missing; install r-base-core" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# 1960..1969 at 48 N 16 E: every day of month m of year 1960 + i holds 1 + 0.1 i + 0.0001 m.
/usr/bin/python3 - "$here" "$tmp/data" <<'EOF'
import sys
sys.path.insert(0, sys.argv[1])
import climate_fixture as fx
fx.write_cell_series(sys.argv[2], 48, 16, 1960, {m: [10000 + 1000 * i + m for i in range(10)] for m in range(1, 13)})
EOF
cie=$build/cie
"$cie" --data "$tmp/data" --from 1960-1-1 --to 1961-12-31 --lat 48 --lon 16 \
  read-years monthly-stat="$tmp/stat.csv" daily-sums="$tmp/daily.csv" monthly-sums="$tmp/monthly.csv"
"$cie" --data "$tmp/data" grid-stats "$tmp/grid.csv" --years 1960-1961
"$cie" --data "$tmp/data" --sep , grid-stats "$tmp/grid_comma.csv" --years 1960-1961
"$cie" --data "$tmp/data" --lat 48 --lon 16 trend "$tmp/trend.csv" --years 1960-1969
"$cie" --data "$tmp/data" climatology "$tmp/climatology.csv" --years 1960-1969
Rscript "$here/r_recipes.R" "$tmp"
