#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The climate-data tools read both NetCDF files of `cie` as they should:
# CDO sees grid-stats' file as a climatology of 12 months (selmon, showmon)
# and its ymonmean of the daily file agrees with grid-stats' averages where
# every day has a dose; GDAL finds the coordinate system; xarray decodes time.
# Every tool is installed by tools/install-deps.sh: a missing one fails.
# Usage: cf_tools_read_the_files.sh BUILD_DIR
set -euo pipefail
build=$1
for tool in cdo gdalinfo /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/install-deps.sh installs it)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import xarray, netCDF4' ||
  { echo "FAIL: python3-xarray and python3-netcdf4 are needed (tools/install-deps.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/cie-gen-data" data --years 1960-1962 --seed 4 >/dev/null
"$build/cie" --data data grid-stats clim.nc 2>/dev/null
"$build/cie" --data data to-netcdf daily.nc 2>/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

# CDO: twelve months, and one of them can be picked.
months=$(cdo -s showmon clim.nc | tr -s ' ' | sed 's/^ //; s/ $//')
[ "$months" = "1 2 3 4 5 6 7 8 9 10 11 12" ] || fail "cdo showmon lists '$months'"
cdo -s selmon,7 clim.nc july.nc || fail "cdo selmon,7 refused the file"
[ "$(cdo -s ntime july.nc)" = 1 ] || fail "cdo selmon,7 kept $(cdo -s ntime july.nc) times"
cdo -s ymonmean daily.nc ymon.nc || fail "cdo ymonmean refused the daily file"

# GDAL: a coordinate system, no complaint about the dimensions or the SRS.
info=$(gdalinfo NETCDF:clim.nc:avg_daily_sum 2>&1)
grep -q '^Coordinate System is:' <<<"$info" || fail "gdalinfo shows no coordinate system"
grep -q 'GEOGCRS' <<<"$info" || fail "gdalinfo shows no geographic coordinate system"
if grep -qiE 'warning|failed to load SRS' <<<"$info"; then fail "gdalinfo warns: $(grep -iE 'warning|failed' <<<"$info")"; fi

# xarray: time decoded as dates, months 1..12 in the first year, and CDO's
# monthly means of the daily doses equal to grid-stats' average daily sums
# wherever every day of the month in every year had a dose.
/usr/bin/python3 - <<'PY'
import numpy as np
import xarray as xr
clim = xr.open_dataset("clim.nc")
assert np.issubdtype(clim.time.dtype, np.datetime64), clim.time.dtype
assert list(clim.time.dt.month.values) == list(range(1, 13)), clim.time.values
assert list(clim.time.dt.year.values) == [1960] * 12, clim.time.values
assert clim.time.attrs.get("climatology") == "climatology_bounds" or "climatology" in clim.time.encoding, clim.time.attrs
daily = xr.open_dataset("daily.nc")
full = (daily.dose.notnull().groupby("time.month").all("time")).values   # (12, lat, lon)
ymon = xr.open_dataset("ymon.nc").dose.values
ours = clim.avg_daily_sum.values
assert full.sum() > 10000, full.sum()
# float32 sums in a different order: the same to 1e-5 relative
np.testing.assert_allclose(ymon[full], ours[full], rtol=1e-5)
print(f"xarray decodes time; CDO ymonmean agrees with grid-stats at {int(full.sum())} cell-months")
PY
echo "CDO, GDAL and xarray read both NetCDF files"
