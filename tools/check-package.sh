#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb from a configured and built release tree, unpacks it into
# a scratch root (dpkg -x: nothing is installed on this machine) and checks
# that the installed programs run from there and that the installed desktop
# entry, metainfo and man pages pass their validators.
# Usage: tools/check-package.sh [BUILD_DIR]   (default: build)
# Runs lintian on the .deb: any E: tag fails.
# Needs dpkg-dev (dpkg-shlibdeps), desktop-file-utils, appstream, man-db and lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli man lintian; do
  command -v "$tool" >/dev/null || { echo "check-package.sh: $tool is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "check-package.sh: FAILED: $*" >&2; failures=$((failures + 1)); }

echo "== building the package" >&2
# The install step builds what it installs: a tree built for the programs
# only (as tools/run.sh builds it) still packages whole. The generated files
# are removed here so that cpack has to make them.
rm -f "$build"/dist/man/*.gz "$build"/dist/changelog.gz "$build"/dist/icons/*/*.png
(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(ls "$scratch"/package/*.deb)
version=$(dpkg-deb -f "$deb" Version)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $(dpkg-deb -f "$deb" Depends)" >&2

root="$scratch/root"
dpkg -x "$deb" "$root"
bin="$root/usr/bin"
share="$root/usr/share"

echo "== the installed programs" >&2
for program in cie cie-viewer cie-gen-data; do
  [ -x "$bin/$program" ] || { fail "$program is not installed in /usr/bin"; continue; }
  missing=$(ldd "$bin/$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$program lacks libraries: $missing"
  out=$("$bin/$program" --version) || fail "$program --version exits with $?"
  [ "$out" = "$program $version" ] || fail "$program --version prints '$out', not '$program $version'"
done
"$bin/cie" --help >"$scratch/help" || fail "cie --help exits with $?"
head -1 "$scratch/help" | grep -q '^Usage: cie ' || fail "cie --help does not start with its usage"

work="$scratch/work"
mkdir -p "$work"
"$bin/cie-gen-data" "$work/data" --years 1960-1961 >/dev/null || fail "cie-gen-data exits with $?"
(cd "$work" && "$bin/cie" --from 1960-1-1 --to 1961-12-31 --lat 48 --lon 16 read-years show) >"$scratch/show" ||
  fail "cie read-years show exits with $?"
[ "$(head -1 "$scratch/show")" = "Monthly statistic     Year: 1960-1961  Geographic coordinates: 48 N 16 E" ] ||
  fail "cie read-years show prints '$(head -1 "$scratch/show")'"
[ "$(wc -l <"$scratch/show")" -eq 16 ] || fail "cie read-years show prints $(wc -l <"$scratch/show") lines, not 16"
grep -q '^            YEAR	 *[1-9][0-9]*\.[0-9]\{5\}' "$scratch/show" || fail "cie read-years show has no annual sum"

# NetCDF files: cie loads netcdf-c when it writes one, so the package must
# depend on the library's package by name (dpkg-shlibdeps cannot see it).
"$bin/cie" --data "$work/data" to-netcdf "$scratch/doses.nc" --years 1960-1961 2>"$scratch/netcdf.err" ||
  fail "cie to-netcdf exits with $?: $(cat "$scratch/netcdf.err")"
[ "$(head -c 4 "$scratch/doses.nc" 2>/dev/null | od -An -c | tr -d ' ')" = "211HDF" ] ||
  fail "cie to-netcdf wrote no NetCDF-4 file"
soname=$(grep -ao 'libnetcdf\.so\.[0-9]*' "$bin/cie" | head -1)
owner=$(dpkg-query -S "$soname" 2>/dev/null | head -1 | cut -d: -f1)
[ -n "$owner" ] || fail "no installed package holds ${soname:-the netcdf-c library}, which cie loads"
case ", $(dpkg-deb -f "$deb" Depends)," in
  *", $owner"[,\ ]*) ;;
  *) fail "the package does not depend on $owner, which holds $soname that cie loads" ;;
esac

# The window, offscreen, in a home of its own: still up after the show, no
# message on stderr, and its settings file names the folder it started in.
home="$scratch/home"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
HOME="$home" XDG_RUNTIME_DIR="$home/runtime" QT_QPA_PLATFORM=offscreen \
  "$bin/cie-viewer" --folder "$work" >"$scratch/viewer.out" 2>"$scratch/viewer.err" &
pid=$!
waited=0
until [ -s "$home/CIE_temp/CIE.ini" ] || [ "$waited" -ge 200 ]; do sleep 0.1; waited=$((waited + 1)); done
sleep 1
if kill "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; else fail "cie-viewer ended by itself instead of staying up"; fi
[ "$(tr -d '\r' <"$home/CIE_temp/CIE.ini" 2>/dev/null)" = "$(printf '[CIE]\nPath=%s\nData=%s/data' "$work" "$work")" ] ||
  fail "cie-viewer --folder did not start in $work: CIE.ini holds '$(cat "$home/CIE_temp/CIE.ini" 2>/dev/null)'"

echo "== the desktop entry, icon, metainfo and man pages" >&2
desktop=$(ls "$share"/applications/*.desktop)
id=$(basename "$desktop" .desktop)
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate exits with $?"
[ -z "$report" ] || fail "desktop-file-validate: $report"
exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
[ -x "$bin/$exec_program" ] || fail "the desktop entry runs $exec_program, which is not installed"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16x16 32x32 48x48 64x64 128x128 256x256; do
  [ -s "$share/icons/hicolor/$size/apps/$icon.png" ] || fail "no $size icon $icon.png"
done
[ -s "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
metainfo="$share/metainfo/$id.metainfo.xml"
report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate exits with $?: $report"
! grep -q '^[EWIP]:' <<<"$report" || fail "appstreamcli validate: $report"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo does not launch $id.desktop"
for page in cie cie-viewer cie-gen-data; do
  file="$share/man/man1/$page.1.gz"
  [ -s "$file" ] || { fail "no man page $page(1)"; continue; }
  warnings=$(MANWIDTH=80 man -l --warnings "$file" 2>&1 >/dev/null) || fail "man -l $page.1.gz exits with $?"
  [ -z "$warnings" ] || fail "man -l $page.1.gz: $warnings"
done
doc="$share/doc/cie-daily-sums"
head -1 "$doc/copyright" 2>/dev/null | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "no machine-readable copyright in $doc"
zcat "$doc/changelog.gz" 2>/dev/null | head -1 | grep -q "^cie-daily-sums ($version) " ||
  fail "no changelog.gz for $version in $doc"

# Debian policy as lintian checks it: any error (E:) fails; the rest is shown.
echo "== lintian" >&2
status=0
lintian -I --tag-display-limit 0 --fail-on error "$deb" >"$scratch/lintian" 2>&1 || status=$?
grep -v 'running with root privileges' "$scratch/lintian" >&2 || true
if [ "$status" -eq 1 ] || grep -q '^E: ' "$scratch/lintian"; then
  fail "lintian reports errors: $(grep '^E: ' "$scratch/lintian" | tr '\n' ' ')"
elif [ "$status" -ne 0 ]; then
  fail "lintian did not run (status $status)"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-package.sh: $failures check(s) failed" >&2
  exit 1
fi
echo "the package installs, its programs run from the install location, and its files validate" >&2
