#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs, only those missing.
# Runs without a terminal (CI): apt-get update once, then a non-interactive install.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config      # toolchain
  qt6-base-dev libgl-dev                # the window (Qt 6 Widgets needs GL headers)
  qt6-charts-dev libqt6opengl6-dev      # the Charts page (Qt6ChartsConfig.cmake needs Qt6OpenGL)
  qt6-svg-dev                           # pictures saved as SVG
  gmt-gshhg-low                         # the map's coastlines and borders, built in at build time
  libgtest-dev libgmock-dev             # unit tests
  libbenchmark-dev                      # benchmarks
  libnetcdf-dev netcdf-bin              # NetCDF export and ncdump for its tests
  libcli11-dev                          # the command-line parser of cie (header-only)
  cdo gdal-bin                          # climate-tool tests of the NetCDF files
  python3-xarray python3-netcdf4        # xarray reading the NetCDF files in tests
  clang libclang-rt-14-dev              # the fuzz target (libFuzzer)
  python3 python3-pandas                # peer figures and CSV client tests
  mawk                                  # a peer timed beside our commands (bench/compare_peers.py)
  locales                               # a comma-decimal locale for the locale tests
  xvfb xauth xdotool imagemagick        # screenshots of the window
)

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
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
