#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# cie-gen-data marks its folder as synthetic beside the year files, and the
# year files stay as the data set's own: no line of them names it.
set -eu
build=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/cie_gen_marker.XXXXXX")
trap 'rm -rf "$dir"' EXIT
"$build/cie-gen-data" "$dir" --years 1958-1959 >/dev/null
test -f "$dir/.cie-synthetic" || { echo "no marker beside the year files"; exit 1; }
grep -q "cie-gen-data" "$dir/.cie-synthetic" || { echo "the marker does not say what wrote it"; exit 1; }
if grep -qi "synthetic\|gen-data" "$dir/1958.txt" "$dir/1959.txt"; then echo "a year file names the marker"; exit 1; fi
echo "ok"
