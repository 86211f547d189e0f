#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The statistics of `cie read-years show` agree with an independent pandas
# computation on generated year files, for a few cells (one year missing).
# Usage: pandas_agrees.sh BUILD_DIR
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$build/cie-gen-data" "$data" --years 1958-1962 --seed 5 >/dev/null
rm "$data/1960.txt"  # a missing year lowers the annual sum, not the monthly ones
for cell in "50 0" "31 -25" "80 35" "66 12"; do
  set -- $cell
  /usr/bin/python3 "$here/../../bench/cell_stats_pandas.py" "$data" 1958 1962 "$1" "$2" --check "$build/cie"
done
