#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the window's start-up: from starting cie-viewer to its window being
# mapped on a virtual X server, over several runs on the sample data.
# Usage: tools/time_startup.sh [BUILD_DIR] [RUNS]   (defaults: build, 5)
# Needs xvfb-run and xdotool. Target: under one second.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}

for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "time_startup.sh: $tool is missing (apt-get install xvfb xauth xdotool)" >&2; exit 1; }
done
[ -x "$build/cie-viewer" ] || { echo "time_startup.sh: $build/cie-viewer is missing; build first" >&2; exit 1; }
if ! ls data/[12][0-9][0-9][0-9].txt >/dev/null 2>&1; then
  echo "No year files in ./data: generating the synthetic sample set 1958-2002." >&2
  "$build/cie-gen-data" data
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# Prints one line per run, milliseconds from start to the mapped window.
measure() {
  for _ in $(seq "$runs"); do
    local t0 t1 pid
    t0=$(date +%s%N)
    HOME="$home" "$build/cie-viewer" 2>/dev/null &
    pid=$!
    until xdotool search --onlyvisible --name '^CIE daily doses' >/dev/null 2>&1; do
      kill -0 "$pid" 2>/dev/null || { echo "cie-viewer ended before showing its window" >&2; return 1; }
    done
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
  done
}
times=$(xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c "$(declare -f measure); build='$build' home='$home' runs='$runs' measure")
sorted=$(echo "$times" | sort -n)
echo "start-up to shown window, ms per run: $(echo $times)"
echo "median: $(echo "$sorted" | sed -n "$(((runs + 1) / 2))p") ms, worst: $(echo "$sorted" | tail -1) ms"
