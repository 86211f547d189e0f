#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cie-viewer started with standard input, output and error closed: each of
# the three is /dev/null while the window runs, so that no file it opens
# takes their numbers and gets Qt's messages; its settings file is written
# as usual.
# Usage: viewer_closed_descriptors.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/runtime" "$work/start/data"
chmod 700 "$work/home/runtime"
cd "$work/start"
HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime" QT_QPA_PLATFORM=offscreen \
  "$build/cie-viewer" <&- >&- 2>&- &
pid=$!
waited=0
# The window writes its two entries one after the other: wait for the second.
until grep -qs '^Data=' "$work/home/CIE_temp/CIE.ini" || [ "$waited" -ge 300 ]; do
  sleep 0.1
  waited=$((waited + 1))
done
failures=0
for fd in 0 1 2; do
  target=$(readlink "/proc/$pid/fd/$fd" || echo "closed")
  [ "$target" = /dev/null ] || { echo "FAILED: descriptor $fd is $target, not /dev/null" >&2; failures=$((failures + 1)); }
done
kill "$pid" 2>/dev/null || { echo "FAILED: the window ended by itself" >&2; failures=$((failures + 1)); }
wait "$pid" 2>/dev/null || true
expected=$(printf '[CIE]\r\nPath=%s\r\nData=%s/data\r' "$work/start" "$work/start")
[ "$(cat "$work/home/CIE_temp/CIE.ini")" = "$expected" ] || {
  echo "FAILED: CIE.ini '$(cat "$work/home/CIE_temp/CIE.ini")'" >&2
  failures=$((failures + 1))
}
[ "$failures" -eq 0 ] || exit 1
echo "the window's standard descriptors are /dev/null"
