# SPDX-License-Identifier: GPL-3.0-or-later
"""A small set of year files that exercises every rule of the analyses:
missing year files, a year file holding January to June only, polar night
at 66-80 N (zeros and doses below the threshold in winter), cells and a
region with missing days (short gaps, long gaps, runs of 5), annual sums
equal to the data's 4 decimals but not in their float bits, a strong trend,
and lines for days the calendar lacks (30 February, 29 February of a common
year) holding large doses that must count nowhere.

Doses are written as integers of 0.0001 kJ/m2, so that the text is exactly
what the generator meant.
"""
import calendar
import os

import numpy as np

LATS = np.arange(31, 81)
LONS = np.arange(-25, 36)
FIRST, LAST = 1960, 1974
MISSING_YEARS = (1963, 1970)
PARTIAL_YEAR = 1966  # January to June only
TREND_BOX = ((40, 44), (0, 4))  # 4 % a year more
GAP_BOX = ((50, 54), (10, 14))  # a region with missing days
TIE_CELL = (35, 0)
# Years whose sums at TIE_CELL agree to 4 decimals: same month totals in units.
TIE_GROUPS = ((1961, 1962, 1965), (1967, 1969))


def lat_index(lat):
    return int(lat - LATS[0])


def lon_index(lon):
    return int(lon - LONS[0])


def days_of(year):
    return [(m, d) for m in range(1, 13) for d in range(1, calendar.monthrange(year, m)[1] + 1)]


def base_units(year, rng):
    """Doses of every day of `year` (days, lat, lon) in units of 0.0001."""
    days = days_of(year)
    doy = np.array([i + 1 for i in range(len(days))], float)
    # Noon solar elevation: below the horizon in polar night.
    elevation = 90 - LATS[None, :] + 23.44 * np.sin(2 * np.pi * (doy[:, None] - 81) / 365.25)
    clear = 8 * np.sin(np.radians(np.clip(elevation, 0, 90))) ** 2.5
    lon_factor = 1 + 0.1 * np.sin(LONS / 10.0)
    noise = rng.lognormal(0, 0.25, size=(len(days), len(LATS), len(LONS)))
    dose = clear[:, :, None] * lon_factor[None, None, :] * noise
    (s, n), (w, e) = TREND_BOX
    dose[:, lat_index(s):lat_index(n) + 1, lon_index(w):lon_index(e) + 1] *= 1 + 0.04 * (year - FIRST)
    return np.rint(dose * 1e4).astype(np.int64)


def tie_units(year):
    """The days at TIE_CELL: a shared pattern per tie group; within a group the
    doses differ (so do their float sums) but each month's total in units
    is the same."""
    group = next((g for g in TIE_GROUPS if year in g), (year,))
    rng = np.random.default_rng(group[0])
    days = days_of(year)
    units = rng.integers(20000, 30000, size=len(days))
    # Move units between the first two days of each month: another year of
    # the group, other doses, the same month total.
    shift = 37 * group.index(year)
    at = 0
    for m in range(1, 13):
        units[at] += shift
        units[at + 1] -= shift
        at += calendar.monthrange(year, m)[1]
    return units


def remove(units, year, cells, month, days):
    """No dose at `cells` [(lat, lon)] on `days` of `month`."""
    index = {md: i for i, md in enumerate(days_of(year))}
    for lat, lon in cells:
        for d in days:
            units[index[(month, d)], lat_index(lat), lon_index(lon)] = 0


def box_cells(lats, lons):
    return [(la, lo) for la in lats for lo in lons]


GAPS = {
    # Region GAP_BOX: 40 % of its area without doses for 12 days (the region's
    # April incomplete), 21 % for a run of 4 days (its days missing, the month
    # complete), 19 % for 11 days (the days count on the rest of the area).
    1961: [(box_cells([50, 51], range(10, 15)), 4, range(1, 13)),
           ([(68, 5)], 3, range(5, 8))],                 # polar cell, real doses lacking: missing days
    1962: [(box_cells([50], range(10, 15)), 5, range(3, 7)),
           (box_cells([54], range(10, 15)), 5, range(10, 21)),
           ([(69, 5)], 10, range(1, 6))],                # run of 5: incomplete
    1964: [([(45, 20)], 3, range(10, 15)),               # run of 5: incomplete
           ([(45, 21)], 3, range(1, 31, 3)),             # 10 days apart: complete
           ([(45, 22)], 3, list(range(1, 31, 3)) + [29]),  # 11 days: incomplete
           ([(45, 23)], 3, [2, 3, 4, 5, 10, 13, 16, 19, 22, 25])],  # a run of 4 and 6 more: complete
    1972: [([(33, 30)], 7, range(1, 32))],               # a whole month without doses
}


LINE_DOSES = "  %.4f" * len(LONS)


def render(year, units, months=range(1, 13), extra_lines=()):
    """The year file's text: lines "Y M D LAT.0" and 61 doses, CR LF."""
    doses = units / 1e4  # "%.4f" of these is the units' exact text
    rows = []
    for i, (m, d) in enumerate(days_of(year)):
        if m not in months:
            continue
        for r, lat in enumerate(LATS):
            rows.append(f"{year} {m} {d} {lat}.0" + LINE_DOSES % tuple(doses[i, r]))
        if (m, d) == (2, 28):
            rows.extend(extra_lines)
    return "\r\n".join(rows) + "\r\n"


def calendar_lacks(year):
    """Lines for days the Gregorian calendar lacks, with doses that would show."""
    days = [(2, 30)] + ([] if calendar.isleap(year) else [(2, 29)])
    return [f"{year} {m} {d} {lat}.0  " + "  ".join(["99.0"] * len(LONS)) for m, d in days for lat in LATS]


def write_analysis_fixture(folder, first=FIRST, last=LAST, lines_calendar_lacks=True):
    """The year files of `first`..`last` in `folder` (created); without the
    lines of 30 February and 29 February of common years if asked (the
    statistics table counts them, a NetCDF cannot hold them)."""
    os.makedirs(folder, exist_ok=True)
    for year in range(first, last + 1):
        if year in MISSING_YEARS:
            continue
        units = base_units(year, np.random.default_rng(year))
        units[:, lat_index(TIE_CELL[0]), lon_index(TIE_CELL[1])] = tie_units(year)
        for cells, month, days in GAPS.get(year, []):
            remove(units, year, cells, month, days)
        months = range(1, 7) if year == PARTIAL_YEAR else range(1, 13)
        extra = calendar_lacks(year) if lines_calendar_lacks and year in (1961, 1962, 1964) else ()
        with open(os.path.join(folder, f"{year}.txt"), "w", newline="") as f:
            f.write(render(year, units, months, extra))


def write_cell_series(folder, lat, lon, first, month_units):
    """Year files holding one cell only: every day of month m of year
    first + i has the dose month_units[m][i] (units of 0.0001; month 0 is not
    used). The other cells have no line."""
    os.makedirs(folder, exist_ok=True)
    years = len(month_units[1])
    for i in range(years):
        year = first + i
        rows = []
        for m, d in days_of(year):
            values = ["0"] * len(LONS)
            u = month_units[m][i]
            values[lon_index(lon)] = f"{u // 10000}.{u % 10000:04d}"
            rows.append(f"{year} {m} {d} {lat}.0  " + "  ".join(values))
        with open(os.path.join(folder, f"{year}.txt"), "w", newline="") as f:
            f.write("\r\n".join(rows) + "\r\n")
