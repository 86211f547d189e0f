#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cie-viewer under a file-size limit smaller than its settings file: the
# failed write is an error like any other (the process is not killed by
# SIGXFSZ), the settings file stays whole and no temporary file is left.
# Usage: file_size_limit.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir "$home/CIE_temp"
{
  printf '[CIE]\r\nPath=/old\r\nData=/old/data\r\n[Keep]\r\n'
  for k in $(seq 1 100); do printf 'key%d=%s\r\n' "$k" "$(head -c 2100 /dev/zero | tr '\0' v)"; done
} >"$home/CIE_temp/CIE.ini"
cp "$home/CIE_temp/CIE.ini" "$home/before.ini"

status=0
# 100 blocks of 1 KB: the 214 KB settings file cannot be rewritten. The
# window then waits in its error box until timeout ends it with SIGTERM.
(cd "$home" && ulimit -f 100 && HOME="$home" QT_QPA_PLATFORM=offscreen exec timeout -s TERM 3 "$build/cie-viewer") \
  >/dev/null 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
  echo "cie-viewer ended with status $status before the timeout (153: killed by SIGXFSZ)" >&2
  exit 1
fi
cmp "$home/before.ini" "$home/CIE_temp/CIE.ini" || { echo "the settings file changed" >&2; exit 1; }
left=$(ls -A "$home/CIE_temp")
if [ "$left" != "CIE.ini" ]; then
  echo "left in the work folder: $left" >&2
  exit 1
fi
echo "cie-viewer lived on under the limit; CIE.ini whole, nothing left behind"
