#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The map's lines against the GSHHG file itself, read with netCDF4 and
decoded here on its own: within each box every point the program gives is
a point of the file (rounded to hundredths), and every point of the file
inside the box lies on a line the program gives, within the thinning
tolerance. Boxes across 180 E check that the western hemisphere comes
with 360 degrees added.

    coast_gshhg.py COAST_DUMP GSHHG_DIR
"""
import subprocess
import sys
from pathlib import Path

import netCDF4
import numpy as np
from scipy.spatial import cKDTree

TOLERANCE = 0.03  # tools/coastlines/tile_table.h
ROUNDING = 0.00708  # half the diagonal of a hundredth
BOXES = {
    "Iceland": (-25, -13, 63, 67),
    "the Map page's box": (-26.5, 36.5, 29.5, 81.5),
    "New Zealand across 180": (165, 190, -50, -30),
    "Fiji and Chukotka across 180": (172, 192, -20, 72),
    "east of 180 only": (180, 200, 50, 72),
    "the whole globe": (-180, 180, -90, 90),
    "the open Atlantic": (-45, -40, 30, 35),
}


def raw_points(path, borders):
    """Every point of the level-1 lines, longitudes 0..360, as (n, 2): those
    that must be drawn, and all. A line that lies within the tolerance of
    its first point (an islet, a sliver of border) may vanish in thinning."""
    f = netCDF4.Dataset(path)
    f.set_auto_maskandscale(False)
    side = f["Bin_size_in_minutes"][0] / 60.0
    across = f["N_bins_in_360_longitude_range"][0]
    first_seg = f["Id_of_first_segment_in_a_bin"][:]
    n_seg = f["N_segments_in_a_bin"][:]
    first_pt = f["Id_of_first_point_in_a_segment"][:]
    dx = f["Relative_longitude_from_SW_corner_of_bin"][:].astype(np.uint16).astype(float)
    dy = f["Relative_latitude_from_SW_corner_of_bin"][:].astype(np.uint16).astype(float)
    if borders:
        npts = f["N_points_for_a_segment"][:].astype(int)
        level = f["Hierarchial_level_of_a_segment"][:].astype(int)
    else:
        info = f["Embedded_npts_levels_exit_entry_for_a_segment"][:].astype(np.int64)
        npts, level = info >> 9, (info >> 6) & 7
    out, every = [], []
    for b in range(len(first_seg)):
        west = (b % across) * side
        south = 90 - (b // across + 1) * side
        for s in range(first_seg[b], first_seg[b] + n_seg[b]):
            if level[s] != 1:
                continue
            p = slice(first_pt[s], first_pt[s] + npts[s])
            line = np.column_stack([west + dx[p] * side / 65535, south + dy[p] * side / 65535])
            every.append(line)
            if np.hypot(*(line - line[0]).T).max() > TOLERANCE + ROUNDING:
                out.append(line)
    return np.concatenate(out), np.concatenate(every)


def pieces(dump, kind, box):
    text = subprocess.run([dump, kind, *map(str, box)], check=True, capture_output=True, text=True).stdout
    return [np.array([[float(v) for v in line.split()] for line in block.splitlines()])
            for block in text.split("\n\n") if block.strip()]


def check(dump, kind, raw, name, box):
    kept, every = raw
    west, east, south, north = box
    got = pieces(dump, kind, box)
    # The file's points in the box's longitudes: each copy of the world.
    copies = np.concatenate([kept + [shift, 0] for shift in (-360, 0, 360)])
    inner = copies[(copies[:, 0] > west + 0.1) & (copies[:, 0] < east - 0.1) &
                   (copies[:, 1] > south + 0.1) & (copies[:, 1] < north - 0.1)]
    if not got:
        assert len(inner) == 0, f"{kind}, {name}: {len(inner)} points of the file, no line"
        return 0
    ours = np.concatenate(got)
    far = cKDTree(np.concatenate([every + [shift, 0] for shift in (-360, 0, 360)])).query(ours)[0]
    assert far.max() <= ROUNDING + 1e-6, f"{kind}, {name}: a point {far.max():.4f} from the file's points"
    # Along every segment given, 0.002 degrees apart.
    dense = []
    for line in got:
        for a, b in zip(line[:-1], line[1:]):
            n = max(1, int(np.hypot(*(b - a)) / 0.002))
            dense.append(a + np.outer(np.arange(n + 1) / n, b - a))
    off = cKDTree(np.concatenate(dense)).query(inner)[0] if len(inner) else np.zeros(1)
    assert off.max() <= TOLERANCE + ROUNDING + 0.002, \
        f"{kind}, {name}: a point of the file {off.max():.4f} from the lines, at {inner[off.argmax()]}"
    assert ours[:, 0].min() >= west - 10 and ours[:, 0].max() <= east + 10, f"{kind}, {name}: lines far away"
    return len(inner)


def main():
    dump, folder = sys.argv[1], Path(sys.argv[2])
    for kind, file, borders in (("coast", "binned_GSHHS_l.nc", False), ("borders", "binned_border_l.nc", True)):
        raw = raw_points(folder / file, borders)
        for name, box in BOXES.items():
            n = check(dump, kind, raw, name, box)
            print(f"{kind}, {name}: {n} points of the file inside, all on the lines")
    across = pieces(dump, "coast", BOXES["New Zealand across 180"])
    assert max(p[:, 0].max() for p in across) > 183, "the Chatham Islands come east of 180"
    assert not pieces(dump, "coast", BOXES["the open Atlantic"]), "no coast in the open Atlantic"
    assert len(pieces(dump, "coast", BOXES["Iceland"])) > 0, "Iceland has coasts"
    return 0


if __name__ == "__main__":
    sys.exit(main())
