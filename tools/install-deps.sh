#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the project needs, only those missing.
# Runs without a terminal (CI): apt-get update once, then a non-interactive install.
# --list prints the package list (one line, space separated) and installs nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config      # toolchain
  qt6-base-dev libgl-dev                # the window (Qt 6 Widgets needs GL headers)
  qt6-charts-dev libqt6opengl6-dev      # the Charts page (Qt6ChartsConfig.cmake needs Qt6OpenGL)
  qt6-svg-dev                           # pictures saved as SVG; the icon's PNG sizes drawn from its SVG
  gmt-gshhg-low                         # the map's coastlines and borders, built in at build time
  libgtest-dev libgmock-dev             # unit tests
  libbenchmark-dev                      # benchmarks
  libnetcdf-dev netcdf-bin              # NetCDF export and ncdump for its tests
  libcli11-dev                          # the command-line parser of cie (header-only)
  cdo gdal-bin                          # climate-tool tests of the NetCDF files
  python3-xarray python3-netcdf4        # xarray reading the NetCDF files in tests
  python3-cftime                        # xarray writing a noleap calendar (the CF reader's peer test)
  clang libclang-rt-14-dev              # the fuzz target (libFuzzer)
  python3 python3-pandas                # peer figures and CSV client tests
  libboost-dev                          # Boost.Math: the Student t quantile of the trend intervals
  libsimde-dev                          # the scalar block scan's 16-byte compares (portable SSE2); the AVX-512 kernels' tests on any x86-64
  python3-scipy                         # the peer of the trends (cdo checks the region means)
  python3-dask python3-distributed      # tools/dask: the same figures on a cluster (with xarray)
  r-base-core                           # Rscript: the exact Mann-Kendall p of R's cor.test, and the R recipes' test
  mawk                                  # a peer timed beside our commands (bench/compare_peers.py)
  locales                               # a comma-decimal locale for the locale tests
  xvfb xauth xdotool imagemagick        # the window on a virtual display: start-up time, screenshots
  fonts-dejavu-core                     # the only sans face of a minimal system: the window's texts measured in it
  dpkg-dev                              # cpack's .deb: dpkg-shlibdeps finds its Depends
  desktop-file-utils appstream man-db   # validators of the installed menu entry, metainfo and man pages
  libglib2.0-dev                        # GIO: the window opens an export in the default application
  help2man                              # cie(1) written from cie --help at build time
  lintian                               # the .deb checked against Debian policy (tools/check-package.sh)
  nco                                   # ncrcat and ncra on the to-netcdf files in tests
)

if [ "${1:-}" = "--list" ]; then
  echo "${packages[*]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}" >&2
$sudo apt-get -o DPkg::Lock::Timeout=300 update
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
