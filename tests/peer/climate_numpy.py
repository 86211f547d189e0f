# SPDX-License-Identifier: GPL-3.0-or-later
"""The rules of the analyses written out again in numpy, from the year files'
text, for the peer tests:
  - a valid dose is > 0; only days of the Gregorian calendar count;
  - a day without a valid dose at a cell is 0 (polar night) when that
    calendar day at that cell has no valid dose in the span's years that
    hold data in that month anywhere in the grid (at least 2 of them), or
    only doses whose mean is below 0.05 kJ/m2; else it is missing;
  - a month is complete with at most 10 missing days and no run of 5; its
    sum is the mean of its days with a value times its days; a year's sum
    needs 12 complete months;
  - a mean over years takes the complete years, and needs ceil(80 %) of the
    span's years;
  - a region's day is the cos(latitude)-weighted mean over its cells with a
    value, counted when they cover at least 80 % of its area.
"""
import calendar
import math
import os

import numpy as np

LATS = np.arange(31, 81)
LONS = np.arange(-25, 36)
NIGHT_BELOW = 0.05
MAX_MISSING, MAX_RUN = 10, 4
YEAR_SHARE, COVERAGE = 0.8, 0.8


def read_year_file(path):
    """Valid doses (> 0) as float32 [month 0..11, day 0..30, lat, lon], 0 elsewhere;
    None without the file. Lines for days the calendar lacks are dropped here."""
    if not os.path.exists(path):
        return None
    grid = np.zeros((12, 31, len(LATS), len(LONS)), np.float32)
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) != 4 + len(LONS):
                continue
            year, month, day, lat = int(words[0]), int(words[1]), int(words[2]), float(words[3])
            if not (1 <= month <= 12 and 1 <= day <= calendar.monthrange(year, month)[1]):
                continue
            if lat != int(lat) or not LATS[0] <= lat <= LATS[-1]:
                continue
            grid[month - 1, day - 1, int(lat) - LATS[0]] = np.array(words[4:], np.float64).astype(np.float32)
    return np.where(grid > 0, grid, np.float32(0))


def read_span(folder, first, last):
    """[years, 12, 31, lat, lon] of valid doses; a missing file holds none."""
    grids = []
    for y in range(first, last + 1):
        g = read_year_file(os.path.join(folder, f"{y}.txt"))
        grids.append(np.zeros((12, 31, len(LATS), len(LONS)), np.float32) if g is None else g)
    return np.stack(grids)


def gregorian(first, last):
    """[years, 12, 31]: the day exists."""
    days = np.zeros((last - first + 1, 12, 31), bool)
    for i, y in enumerate(range(first, last + 1)):
        for m in range(12):
            days[i, m, :calendar.monthrange(y, m + 1)[1]] = True
    return days


def days_in_month(first, last):
    return np.array([[calendar.monthrange(y, m)[1] for m in range(1, 13)] for y in range(first, last + 1)])


def with_value(doses, first, last):
    """[years, 12, 31, ...] whether each day has a value at each place: a valid
    dose, or a day of polar night in a month its year holds data in."""
    days = gregorian(first, last)
    extra = (slice(None),) * 3 + (None,) * (doses.ndim - 3)
    valid = (doses > 0) & days[extra]
    witness = valid.reshape(valid.shape[0], 12, -1).any(axis=2)  # [years, 12]
    count = valid.sum(axis=0)
    total = np.where(valid, doses.astype(np.float64), 0.0).sum(axis=0)
    with np.errstate(invalid="ignore", divide="ignore"):
        near_zero = (count == 0) | (total / np.maximum(count, 1) < NIGHT_BELOW)
    enough = witness.sum(axis=0) >= 2  # [12]
    night = near_zero & enough[(slice(None),) + (None,) * (doses.ndim - 2)]
    wit = witness[(slice(None), slice(None)) + (None,) * (doses.ndim - 2)]
    return valid | (night[None] & wit & days[extra] & ~valid), valid


def longest_run(missing):
    """Longest run of True along axis 2 (the days)."""
    run = np.zeros(missing.shape[:2] + missing.shape[3:], int)
    best = run.copy()
    for d in range(missing.shape[2]):
        run = np.where(missing[:, :, d], run + 1, 0)
        best = np.maximum(best, run)
    return best


def months_of(doses, has, first, last):
    """Each year's months at each place from the day values `doses` (0 where
    no value) and `has` (the day has a value): dict of [years, 12, ...]."""
    days = gregorian(first, last)
    extra = (slice(None),) * 3 + (None,) * (doses.ndim - 3)
    missing = days[extra] & ~has
    n_missing = missing.sum(axis=2)
    run = longest_run(missing)
    dim = days_in_month(first, last)[(slice(None), slice(None)) + (None,) * (doses.ndim - 3)]
    n_value = dim - n_missing
    total = np.where(has, doses.astype(np.float64), 0.0).sum(axis=2)
    with np.errstate(invalid="ignore", divide="ignore"):
        mean = np.where(n_value > 0, total / np.maximum(n_value, 1), np.nan)
    night_days = (has & ~(doses > 0)).sum(axis=2)
    big = np.float32(np.inf)
    d32 = doses.astype(np.float32)
    low = np.where(has, d32, big).min(axis=2)
    high = np.where(has & (doses > 0), d32, -big).max(axis=2)
    return {
        "complete": (n_missing <= MAX_MISSING) & (run <= MAX_RUN),
        "sum": mean * dim,
        "mean": mean,
        "min": np.where(night_days > 0, 0, low),
        "max": np.where(high > -big, np.maximum(high, 0), 0),
    }


def years_of(months, first, last):
    """Annual figures [years, ...]: NaN where a month is incomplete."""
    complete = months["complete"].all(axis=1)
    ydays = np.array([366 if calendar.isleap(y) else 365 for y in range(first, last + 1)])
    ydays = ydays[(slice(None),) + (None,) * (months["sum"].ndim - 2)]
    s = np.where(complete, months["sum"].sum(axis=1), np.nan)
    return {
        "complete": complete,
        "sum": s,
        "mean": s / ydays,
        "min": months["min"].min(axis=1),
        "max": months["max"].max(axis=1),
    }


def normals_of(figures, span_years):
    """Means over the complete years (axis 0): years, sum, mean, min, max;
    NaN where fewer than ceil(80 %) of the span's years."""
    c = figures["complete"]
    n = c.sum(axis=0)
    need = math.ceil(YEAR_SHARE * span_years - 1e-9)
    ok = (n >= need) & (n > 0)
    with np.errstate(invalid="ignore", divide="ignore"):
        out = {"years": n}
        for k in ("sum", "mean"):
            out[k] = np.where(ok, np.where(c, figures[k], 0.0).sum(axis=0) / np.maximum(n, 1), np.nan)
        out["min"] = np.where(ok, np.where(c, figures["min"], np.inf).min(axis=0), np.nan)
        out["max"] = np.where(ok, np.where(c, figures["max"], -np.inf).max(axis=0), np.nan)
    return out


class Climate:
    """The cells' months, years and normals over a span."""

    def __init__(self, doses, first, last):
        self.first, self.last = first, last
        self.has, self.valid = with_value(doses, first, last)
        self.months = months_of(np.where(self.valid, doses, 0), self.has, first, last)
        self.years = years_of(self.months, first, last)

    def normals(self):
        """(monthly [12, lat, lon] dict, annual [lat, lon] dict)."""
        span = self.last - self.first + 1
        return normals_of(self.months, span), normals_of(self.years, span)


def region_days(climate, doses, region):
    """A region's day doses (float32, NaN without a value) and coverage,
    [years, 12, 31], from the cells' day values."""
    (s, n), (w, e) = region
    la = slice(s - LATS[0], n - LATS[0] + 1)
    lo = slice(w - LONS[0], e - LONS[0] + 1)
    weight = np.cos(np.radians(np.arange(s, n + 1, dtype=float)))[:, None] * np.ones(e - w + 1)
    has = climate.has[:, :, :, la, lo]
    d = np.where(climate.valid[:, :, :, la, lo], doses[:, :, :, la, lo].astype(np.float64), 0.0)
    covered = (has * weight).sum(axis=(3, 4))
    coverage = covered / weight.sum()
    with np.errstate(invalid="ignore", divide="ignore"):
        mean = (d * weight).sum(axis=(3, 4)) / covered
    counts = (covered > 0) & (coverage >= COVERAGE - 1e-12)
    dose = np.where(counts, mean, np.nan).astype(np.float32)
    return dose, coverage


def region_climate(climate, doses, region):
    """Months, years and normals of a region's daily dose."""
    dose, coverage = region_days(climate, doses, region)
    has = ~np.isnan(dose) & gregorian(climate.first, climate.last)
    months = months_of(np.where(has, dose, 0), has, climate.first, climate.last)
    years = years_of(months, climate.first, climate.last)
    span = climate.last - climate.first + 1
    return {"dose": dose, "coverage": coverage, "months": months, "years": years,
            "normals": (normals_of(months, span), normals_of(years, span))}
