#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The programs' own options as a user runs them: each of the three answers
# --version with "NAME 1.0"; cie-viewer's --help ends at once, an unusable
# --folder is an error with status 2, and --folder DIR starts the window
# exactly as starting it in DIR does (same settings file).
# Usage: program_options.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
viewer="$build/cie-viewer"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

# expect STATUS STDOUT STDERR ARG...
expect() {
  local status=$1 out=$2 err=$3 got=0
  shift 3
  "$viewer" "$@" >"$work/out" 2>"$work/err" || got=$?
  [ "$got" -eq "$status" ] || fail "cie-viewer $*: status $got, not $status"
  [ "$(cat "$work/out")" = "$out" ] || fail "cie-viewer $*: stdout '$(cat "$work/out")'"
  [ "$(cat "$work/err")" = "$err" ] || fail "cie-viewer $*: stderr '$(cat "$work/err")'"
}
for program in cie cie-viewer cie-gen-data; do
  out=$("$build/$program" --version 2>"$work/err") || fail "$program --version: status $?"
  [ "$out" = "$program 1.0" ] || fail "$program --version prints '$out'"
  [ ! -s "$work/err" ] || fail "$program --version: stderr '$(cat "$work/err")'"
done
touch "$work/a file"
expect 2 "" "cie-viewer: --folder $work/none: no such folder" --folder "$work/none"
expect 2 "" "cie-viewer: --folder $work/a file: not a folder" --folder "$work/a file"
expect 2 "" "cie-viewer: --folder wants a folder
Try 'cie-viewer --help' for more information." --folder
"$viewer" --help | grep -q -- '--folder DIR' || fail "cie-viewer --help does not tell --folder"

# Runs the window offscreen in its own home until it has written its
# settings file and left it alone for a second (the window writes it more
# than once as it starts, and a slow machine, a sanitizer build say, may
# take its time between the writes); prints that file.
settings_after() {
  local home=$1
  shift
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  HOME="$home" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen "$@" 2>"$home/err" &
  local pid=$! waited=0 still=0 seen="" now
  while [ "$still" -lt 10 ] && [ "$waited" -lt 600 ]; do
    sleep 0.1
    waited=$((waited + 1))
    now=$(cat "$home/CIE_temp/CIE.ini" 2>/dev/null || true)
    if [ -n "$now" ] && [ "$now" = "$seen" ]; then still=$((still + 1)); else still=0; fi
    seen=$now
  done
  if kill "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; else fail "$*: ended by itself instead of staying up"; fi
  [ ! -s "$home/err" ] || fail "$*: stderr '$(cat "$home/err")'"
  cat "$home/CIE_temp/CIE.ini"
}
start="$work/my data folder"
mkdir -p "$start/data"
: >"$start/data/1958.txt"
in_start=$(cd "$start" && settings_after "$work/home1" "$viewer")
with_folder=$(cd / && settings_after "$work/home2" "$viewer" --folder "$start")
[ "$in_start" = "$(printf '[CIE]\r\nPath=%s\r\nData=%s/data\r' "$start" "$start")" ] || fail "started in DIR: CIE.ini '$in_start'"
[ "$with_folder" = "$in_start" ] || fail "--folder DIR: CIE.ini '$with_folder', started in DIR: '$in_start'"

[ "$failures" -eq 0 ] || exit 1
echo "the programs' options behave"
