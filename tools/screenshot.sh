#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the window under a virtual X server:
#   docs/screenshot-start.png  the window as started
#   docs/screenshot-map-june.png      the page "Map" on 1 June 1958
#   docs/screenshot-map-december.png  the same on 1 December 1958 (same scale)
#   docs/screenshot-main.png   after "Read years", so the table is filled
#   docs/screenshot-charts.png the page "Charts" after that
#   docs/screenshot-map-window.png  the map window after that, zoomed in
#   docs/screenshot-region.png the page "Region" after a region dragged on the map
#   docs/screenshot-region-sed.png  the same with its box Unit on SED
#   docs/screenshot-trend.png  the trend map of the annual sum, 1958-2002, on
#                              its fitted scale, dots where it is not significant
#   docs/screenshot-map-global.png  the map of a data set on a grid of its own:
#                              tools/sample_other_grid.py's made-up global 0.5° file
# Usage: tools/screenshot.sh [BUILD_DIR]   (default: build)
# Needs xvfb-run, xdotool and ImageMagick's import
# (Debian: apt-get install xvfb xauth xdotool imagemagick). Sample data is
# generated into ./data when it holds no year files. The program runs with a
# throw-away home folder, so the user's settings file is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build}
build=$(cd "$build" && pwd)

for tool in xvfb-run xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "screenshot.sh: $tool is missing (apt-get install xvfb xauth xdotool imagemagick)" >&2
    exit 1
  fi
done
for program in cie-viewer cie-gen-data; do
  if [ ! -x "$build/$program" ]; then
    echo "screenshot.sh: $build/$program is missing; build first (tools/build.sh)" >&2
    exit 1
  fi
done
if ! ls data/[12][0-9][0-9][0-9].txt >/dev/null 2>&1; then
  echo "No year files in ./data: generating the synthetic sample set 1958-2002." >&2
  "$build/cie-gen-data" data
fi
mkdir -p docs
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

# Runs inside the virtual display.
capture() {
  HOME="$home" "$build/cie-viewer" &
  local pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --name '^CIE daily doses')
  sleep 1
  import -window "$window" docs/screenshot-start.png

  # Places are from the window's top left corner: the page control at 8,8,
  # the page 24 below it; the tabs along its top edge.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  page() { xdotool mousemove $((X + 10 + $1)) $((Y + 8 + 24 + $2)) click 1; }
  tab() { xdotool mousemove $((X + $1)) $((Y + 20)) click 1; sleep 1; }
  # June as start month (SEMfrom at 112,40): Read year runs and loads 1958.
  month() {
    tab 45
    page 132 51
    xdotool key ctrl+a type "$1"
    xdotool key Tab
    sleep 2
    tab 168
  }
  month 6
  import -window "$window" docs/screenshot-map-june.png
  month 12
  import -window "$window" docs/screenshot-map-december.png
  month 6
  tab 45
  # Read years: BitBtn3 at 400,72 (145x25). 45 year files, a repaint before each.
  page 472 84
  sleep 8
  import -window "$window" docs/screenshot-main.png
  tab 115
  import -window "$window" docs/screenshot-charts.png
  # The map window: "Open map window" at the right end of the Map page's
  # title row; two notches of the wheel over the Alps zoom in about them.
  tab 168
  page 590 18
  local mapWindow
  mapWindow=$(xdotool search --sync --onlyvisible --name '^Map ')
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$mapWindow" | sed 's/^/MAP_/')"
  xdotool mousemove $((MAP_X + MAP_WIDTH / 2 - 20)) $((MAP_Y + MAP_HEIGHT / 2 + 60)) click 4 click 4
  sleep 1
  import -window "$mapWindow" docs/screenshot-map-window.png
  # Esc closes it alone, so it covers nothing in the shots that follow.
  xdotool windowfocus --sync "$mapWindow" key Escape
  sleep 1
  # A drag on the map from 55 N 5 E to 45 N 15 E (cells of 7 pixels, 50 N 0 E
  # at 273,285 from the window's corner) chooses the region.
  tab 168
  xdotool mousemove $((X + 308)) $((Y + 250)) mousedown 1
  xdotool mousemove $((X + 343)) $((Y + 285))
  xdotool mousemove $((X + 378)) $((Y + 320)) mouseup 1
  sleep 1
  tab 215
  # Region statistics: the first button of the page.
  page 60 48
  sleep 3
  import -window "$window" docs/screenshot-region.png
  # The box Unit (RegionUnit at 453,97, 60x24) on SED, its second entry.
  xdotool mousemove $((X + 482)) $((Y + 109)) click 1
  sleep 1
  xdotool key Down Return
  sleep 1
  import -window "$window" docs/screenshot-region-sed.png
  # Trend map: the second button; the window turns to the map when done.
  page 143 46
  sleep 6
  import -window "$window" docs/screenshot-trend.png
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
# The map of a grid of its own: the window started on the made-up global file.
capture_global() {
  HOME="$home" "$build/cie-viewer" --data "$home/global.nc" &
  local pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --name '^CIE daily doses')
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # The tab Map, where the year files' map's tab was.
  xdotool mousemove $((X + 168)) $((Y + 20)) click 1
  sleep 1
  import -window "$window" docs/screenshot-map-global.png
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
/usr/bin/python3 tools/sample_other_grid.py "$home/global.nc"
# The functions go to the display's shell as text: xvfb-run's /bin/sh
# drops exported bash functions.
xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c "$(declare -f capture); build='$build' home='$home' capture"
xvfb-run -a -s "-screen 0 1024x768x24" \
  bash -c "$(declare -f capture_global); build='$build' home='$home' capture_global"
echo "Wrote the screenshots docs/screenshot-{start,map-june,map-december,main,charts,map-window,region,region-sed,trend,map-global}.png in $root" >&2
