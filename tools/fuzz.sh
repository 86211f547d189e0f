#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the year-file reader for longer than CI does, on every core:
#   tools/fuzz.sh [SECONDS] [JOBS]      (default 3600 s on all cores)
# The corpus grows in build-fuzz/corpus (kept between runs, seeded from
# tests/fuzz/corpus); crashes land in build-fuzz/crashes. To grow the seed
# corpus in the repository from it, keep only what adds coverage:
#   build-fuzz/line_fuzz -merge=1 tests/fuzz/corpus build-fuzz/corpus
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
jobs=${2:-$(nproc)}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCIE_FUZZ=ON -DCIE_SANITIZE=ON \
  -DCIE_GUI=OFF -DCIE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target line_fuzz
mkdir -p build-fuzz/corpus build-fuzz/crashes
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build-fuzz/line_fuzz -fork="$jobs" -max_total_time="$seconds" -max_len=300000 -print_final_stats=1 \
  -artifact_prefix=build-fuzz/crashes/ build-fuzz/corpus tests/fuzz/corpus
