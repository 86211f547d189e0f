#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test: the release build,
# the whole suite again under AddressSanitizer + UndefinedBehaviorSanitizer,
# the threaded code under ThreadSanitizer, and a time-bounded fuzz run of
# the year-file reader, the settings file and the command line.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== release build and tests" >&2
tools/build.sh
# Whether a fresh machine that runs tools/install-deps.sh has every package
# this build read and every program the tests and scripts run.
check=../shared/tools/check-install-deps
uses=(ncdump cdo gdalinfo nccopy mawk python3 pandas xarray netCDF4 cftime scipy dask distributed Rscript localedef xvfb-run Xvfb xauth xdotool ldd
      cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli man groff help2man lintian ncrcat ncra ncatted perl)
if [ -x "$check" ]; then
  "$check" build $(tools/install-deps.sh --list) --uses "${uses[@]}"
else
  echo "test.sh: warning: $check is missing, so the package list is not checked against a fresh machine" >&2
fi
(cd build && ctest --output-on-failure -j "$jobs")

echo "== the .deb, unpacked and run from its install location" >&2
tools/check-package.sh build

echo "== sanitizer build and tests" >&2
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCIE_SANITIZE=ON -DCIE_BENCH=OFF >/dev/null
cmake --build build-asan
# Any report fails the run: ASan aborts by default, UBSan is made to.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan_system_libs.supp
(cd build-asan && ctest --output-on-failure -j "$jobs")

echo "== thread sanitizer build and the threaded tests" >&2
# The threaded code: the years read ahead (YearPrefetch), the grid trends
# fitted on several threads (GridClimate), the pool and the bands of the
# analyses on another grid (WorkerPool, GridClimatologyBands,
# GridComparisonBands, GridTrendsBands, GridStatsBands,
# peer.other_grid_climatology), and the analysis commands end to end,
# in-process (AnalysisCommandTest, CieCommandTest) and as a user runs them on
# a few generated years (script.analysis_commands). Any report fails the run.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCIE_SANITIZE_THREAD=ON -DCIE_GUI=OFF \
  -DCIE_BENCH=OFF >/dev/null
cmake --build build-tsan --target analysis_tests cli_tests engine_tests grid_climatology_bands_tests cie cie-gen-data
# A folder of its own for the tests' files, apart from any other test run;
# open to all as /tmp is (the fault tests write there as another user).
tsan_tmp=$(mktemp -d)
chmod 1777 "$tsan_tmp"
(cd build-tsan && TSAN_OPTIONS=halt_on_error=1 TEST_TMPDIR=$tsan_tmp ctest --output-on-failure -j "$jobs" \
  --no-tests=error -R '^(YearPrefetch|Region|GridClimate|FullYearsTest|AnalysisCommandTest|CieCommandTest|WorkerPool|GridClimatologyBands|GridComparisonBands|GridTrendsBands|GridStatsBands)\.|^script\.analysis_commands$|^peer\.other_grid_climatology$')
rm -rf "$tsan_tmp"

echo "== fuzz the year-file reader, the settings file and the command line (bounded)" >&2
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCIE_FUZZ=ON -DCIE_SANITIZE=ON \
  -DCIE_GUI=OFF -DCIE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target line_fuzz settings_fuzz command_line_fuzz
# Each target runs CIE_FUZZ_SECONDS (30 by default) from a copy of its seeds.
# Inputs up to 300 KB reach the reader's carrying of lines from block to block.
fuzz() {
  local target=$1 seeds=$2
  shift 2
  local corpus
  corpus=$(mktemp -d)
  cp "$seeds"/* "$corpus"/
  echo "-- $target" >&2
  "build-fuzz/$target" -max_total_time="${CIE_FUZZ_SECONDS:-30}" -print_final_stats=1 "$@" "$corpus" 2>&1 | tail -n 12
  rm -rf "$corpus"
}
fuzz line_fuzz tests/fuzz/corpus -max_len=300000
fuzz settings_fuzz tests/fuzz/settings_corpus -max_len=4096
fuzz command_line_fuzz tests/fuzz/command_line_corpus -max_len=512 -timeout=20
echo "all test stages passed" >&2
