#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the three programs (not the tests and
# benchmarks: tools/test.sh builds those), makes synthetic sample data in
# ./data when it holds no year files, and starts the window from the project
# folder (the program looks for its year files in ./data of the folder it
# starts in).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
tools/build.sh cie cie-viewer cie-gen-data
if ! ls data/[12][0-9][0-9][0-9].txt >/dev/null 2>&1; then
  echo "No year files in ./data: generating the synthetic sample set 1958-2002." >&2
  build/cie-gen-data data
fi
if [ -x build/cie-viewer ]; then
  exec build/cie-viewer
fi
echo "Built; sample data is in ./data. Try: build/cie --help" >&2
