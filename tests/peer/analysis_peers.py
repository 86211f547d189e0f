#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The analyses of `cie` (region-stats, region-daily, trend, compare,
climatology) checked on generated year files (climate_fixture.py: missing
years, a year of January to June, polar night, cells and a region with
missing days, ties, a strong trend, 30 February lines) against
  - CDO on cie's own to-netcdf file: monthly sums as `muldpm -monmean`,
    incomplete months masked with `ifthen`, normals by `ymonmean`, annual
    sums by `yearsum` of years whose 12 months are complete, `timmean`; a
    region's day as the cos(latitude)-weighted mean of its cells, with
    its coverage as the same mean of the cells with a value (as `fldsum` of
    dose x cos(latitude) over `fldsum` of the weights), and against CDO's own
    `fldmean` where the coverage is full;
  - an independent numpy computation from the year files' text
    (climate_numpy.py);
  - scipy for the trends (linregress, theilslopes, kendalltau exact for
    n <= 10 without ties, the normal with continuity correction otherwise),
    Welch's t-test (ttest_ind) and, by hand, Gilbert's interval of Sen's
    slope and the Benjamini-Hochberg q over the grid.
A missing peer fails the test.

    analysis_peers.py BUILD_DIR
"""
import calendar
import csv
import math
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
try:
    import netCDF4
    import numpy as np
    from scipy import stats
except ImportError as e:
    sys.exit(f"FAIL: a peer is missing ({e}); install python3-scipy and python3-netcdf4")
if shutil.which("cdo") is None:
    sys.exit("FAIL: the peer cdo is missing; install cdo")

import climate_fixture as fx  # noqa: E402
import climate_numpy as cn  # noqa: E402

BUILD = sys.argv[1]
CIE = os.path.join(BUILD, "cie")
FIRST, LAST = fx.FIRST, fx.LAST
PERIODS = (((1960, 1965), (1966, 1974)), ((1960, 1967), (1968, 1974)))
REGIONS = (fx.GAP_BOX, fx.TREND_BOX, ((66, 70), (-25, 35)), ((68, 68), (5, 5)), ((31, 80), (-25, 35)))
TREND_CELLS = (fx.TIE_CELL, (42, 2), (68, 5), (69, 5), (45, 21), (50, 10), (80, 0))
Z975 = 1.959963984540054
failures = []
checked = {}


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def cdo(*args):
    """One CDO operator at a time: chained operators run in threads, and the
    NetCDF library they share fails now and then ("Not a valid ID")."""
    subprocess.run(["cdo", "-s", "-b", "F64", *args], check=True, capture_output=True, text=True)


def rows(text, sep=";"):
    lines = [line for line in text.splitlines() if not line.startswith("#")]
    return list(csv.DictReader(lines, delimiter=sep))


def number(field):
    return float(field) if field != "" else None


def close(what, got, want, rel, scale=None):
    """`got` (text or None) against `want` (NaN/None: no value) to `rel`
    relative to |want| or to `scale`."""
    got = number(got) if isinstance(got, str) else got
    if want is not None and isinstance(want, float) and math.isnan(want):
        want = None
    checked[what.split(":")[0]] = checked.get(what.split(":")[0], 0) + 1
    if got is None or want is None:
        if got is not None or want is not None:
            failures.append(f"{what}: cie {got}, peer {want}")
        return
    if abs(got - want) > rel * max(scale if scale is not None else abs(want), 1e-300):
        failures.append(f"{what}: cie {got!r}, peer {want!r}")


def same_int(what, got, want):
    checked[what.split(":")[0]] = checked.get(what.split(":")[0], 0) + 1
    if int(got) != int(want):
        failures.append(f"{what}: cie {got}, peer {want}")


def region_arg(region):
    (s, n), (w, e) = region
    return f"--region={s}..{n},{w}..{e}"


# ---- CDO on cie's NetCDF -------------------------------------------------------

def data_var(f):
    """The one field of a CDO or cie file: (time, lat, lon)."""
    return next(v for v in f.variables.values() if v.dimensions[:1] == ("time",) and v.ndim == 3)


def by_calendar(daily, first, last):
    """[time, ...] of Gregorian days to [years, 12, 31, ...], 0 on days the calendar lacks."""
    out = np.zeros((last - first + 1, 12, 31) + daily.shape[1:], daily.dtype)
    t = 0
    for i, y in enumerate(range(first, last + 1)):
        for m in range(12):
            n = calendar.monthrange(y, m + 1)[1]
            out[i, m, :n] = daily[t:t + n]
            t += n
    assert t == daily.shape[0], "the NetCDF's days are not those of the span"
    return out


def by_time(grid, first, last):
    parts = []
    for i, y in enumerate(range(first, last + 1)):
        for m in range(12):
            parts.append(grid[i, m, :calendar.monthrange(y, m + 1)[1]])
    return np.concatenate(parts)


def prepared(nc, first, last, out):
    """A copy of cie's NetCDF of the span with days of polar night as 0 (the
    rest of the days without a dose stay fill)."""
    cdo(f"selyear,{first}/{last}", nc, out)
    with netCDF4.Dataset(out, "r+") as f:
        v = f["dose"]
        dose = v[:].filled(0).astype(np.float32)
        doses = by_calendar(dose, first, last)
        has, _ = cn.with_value(doses, first, last)
        night = by_time(has, first, last) & ~(dose > 0)
        v[:] = np.ma.masked_array(np.where(night, 0, dose), mask=~(night | (dose > 0)))


def month_mask(daily_nc, first, last, tmp, name):
    """The months complete at each place (at most 10 missing days, no run of
    5), from the fill of `daily_nc`: NetCDF files with 1 / fill and 1 / 0."""
    mask, mask01 = os.path.join(tmp, name + "_mask.nc"), os.path.join(tmp, name + "_mask01.nc")
    cdo("monmean", daily_nc, mask)
    with netCDF4.Dataset(daily_nc) as f:
        var = data_var(f)
        has = ~np.ma.getmaskarray(var[:])
    has = by_calendar(has, first, last)
    days = cn.gregorian(first, last)[(slice(None),) * 3 + (None,) * (has.ndim - 3)]
    missing = days & ~has
    complete = (missing.sum(axis=2) <= cn.MAX_MISSING) & (cn.longest_run(missing) <= cn.MAX_RUN)
    complete = complete.reshape((-1,) + complete.shape[2:])
    shutil.copy(mask, mask01)
    for path, values in ((mask, np.ma.masked_array(np.ones(complete.shape), mask=~complete)),
                         (mask01, complete.astype(float))):
        with netCDF4.Dataset(path, "r+") as f:
            var = data_var(f)
            var[:] = values.reshape(var.shape)
    return mask, mask01


def read_var(path):
    with netCDF4.Dataset(path) as f:
        var = data_var(f)
        return np.ma.filled(var[:].astype(np.float64), np.nan)


def cdo_normals(daily_nc, first, last, tmp, name):
    """Normals (monthly [12, ...], annual [...]) by CDO operators: years,
    sum, mean, min, max, with ceil(80 %) of the span's years."""
    mask, mask01 = month_mask(daily_nc, first, last, tmp, name)
    p = lambda what: os.path.join(tmp, f"{name}_{what}.nc")  # noqa: E731
    for op in ("monmean", "monmin", "monmax"):
        cdo(op, daily_nc, p(op))
    cdo("muldpm", p("monmean"), p("monsum"))
    for raw, masked in (("monsum", "msum"), ("monmean", "mmean"), ("monmin", "mmin"), ("monmax", "mmax")):
        cdo("ifthen", mask, p(raw), p(masked))
    for op, src, out in (("ymonmean", "msum", "nsum"), ("ymonmean", "mmean", "nmean"), ("ymonmin", "mmin", "nmin"),
                         ("ymonmax", "mmax", "nmax")):
        cdo(op, p(src), p(out))
    cdo("ymonsum", mask01, p("nyears"))
    # A year counts with its 12 months complete.
    cdo("yearmin", mask01, p("ycomplete"))
    for op, src, raw, out in (("yearsum", "msum", "yearsum", "ysum"), ("yearmin", "mmin", "yearmin", "ymin"),
                              ("yearmax", "mmax", "yearmax", "ymax")):
        cdo(op, p(src), p(raw))
        cdo("ifthen", p("ycomplete"), p(raw), p(out))
    cdo("divdpy", p("ysum"), p("ymean"))
    for op, src, out in (("timmean", "ysum", "asum"), ("timmean", "ymean", "amean"), ("timmin", "ymin", "amin"),
                         ("timmax", "ymax", "amax"), ("timsum", "ycomplete", "ayears")):
        cdo(op, p(src), p(out))
    need = math.ceil(cn.YEAR_SHARE * (last - first + 1) - 1e-9)

    def normal(prefix, years):
        n = read_var(p(years))
        if prefix == "a":
            n = n[0]
        ok = n >= need
        out = {"years": n}
        for k in ("sum", "mean", "min", "max"):
            v = read_var(p(prefix + k))
            out[k] = np.where(ok, v[0] if prefix == "a" else v, np.nan)
        return out

    return normal("n", "nyears"), normal("a", "ayears")


def box_files(prep, region, tmp, name):
    """The region's daily dose (as 32-bit floats, as cie keeps a region's day)
    and coverage by CDO, weighted by cos(latitude): fldsum of dose x area
    over fldsum of area where there is a value; and CDO's own fldmean (its
    areas from the cells' edges, within 5.4e-5 of cos(latitude))."""
    (s, n), (w, e) = region
    p = lambda what: os.path.join(tmp, f"{name}_{what}.nc")  # noqa: E731
    cdo(f"sellonlatbox,{w - 0.5},{e + 0.5},{s - 0.5},{n + 0.5}", prep, p("box"))
    cdo("fldmean", p("box"), p("fldmean"))
    cdo("seltimestep,1", p("box"), p("first"))
    cdo("expr,cell_area=cos(rad(clat(dose)))", p("first"), p("area"))
    cdo("fldsum", p("area"), p("total_area"))
    cdo("gec,-1", p("box"), p("one"))  # 1 where a cell has a value
    cdo("mul", p("box"), p("area"), p("weighted"))
    cdo("mul", p("one"), p("area"), p("covered"))
    cdo("fldsum", p("weighted"), p("weighted_sum"))
    cdo("fldsum", p("covered"), p("covered_sum"))
    cdo("div", p("weighted_sum"), p("covered_sum"), p("mean"))
    cdo("setmisstoc,0", p("covered_sum"), p("covered0"))
    cdo("div", p("covered0"), p("total_area"), p("cov"))
    cdo(f"gec,{cn.COVERAGE - 1e-12}", p("cov"), p("counts"))
    subprocess.run(["cdo", "-s", "-b", "F32", "ifthen", p("counts"), p("mean"), p("daily32")],
                   check=True, capture_output=True)
    # Back to 64 bits: CDO computes in the precision of its input.
    daily, cov = p("daily"), p("cov")
    cdo("copy", p("daily32"), daily)
    return daily, cov


# ---- checks ---------------------------------------------------------------

NORMAL_FIELDS = (("years", "years"), ("mean_sum", "sum"), ("mean_daily_dose", "mean"),
                 ("min_daily_dose", "min"), ("max_daily_dose", "max"))


def check_normal_row(kind, what, row, normals, at, rel):
    for field, key in NORMAL_FIELDS:
        want = normals[key][at]
        if key == "years":
            same_int(f"{kind} {field}: {what}", row[field], want)
        else:
            # The extremes are daily doses: 32-bit floats.
            close(f"{kind} {field}: {what}", row[field], float(want), 1.2e-7 if key in ("min", "max") else rel)


def check_climatology(data, tmp, nc, climate, cdo_peer):
    text = run(CIE, "--data", data, "climatology", "-", f"--years={FIRST}-{LAST}")
    comma = run(CIE, "--data", data, "--sep", ",", "climatology", "-", f"--years={FIRST}-{LAST}")
    if comma.replace(",", ";") != text:
        failures.append("climatology --sep , is not the ';' file with ',' between its fields")
    got = rows(text)
    mine = climate.normals()
    for row in got:
        m = int(row["month"])
        la, lo = int(row["lat"]) - 31, int(row["lon"]) + 25
        for peer, (monthly, annual), rel in (("numpy", mine, 1e-9), ("cdo", cdo_peer, 1e-9)):
            normals, at = (annual, (la, lo)) if m == 0 else (monthly, (m - 1, la, lo))
            check_normal_row(f"climatology {peer}", f"{row['lat']} N {row['lon']} E month {m}", row, normals, at, rel)
    out = os.path.join(tmp, "clim.nc")
    run(CIE, "--data", data, "climatology", out, f"--years={FIRST}-{LAST}")
    monthly, annual = cdo_peer
    with netCDF4.Dataset(out) as f:
        for var, want in (("mean_monthly_sum", monthly["sum"]), ("mean_annual_sum", annual["sum"]),
                          ("years", monthly["years"]), ("annual_years", annual["years"])):
            v = np.ma.filled(f[var][:].astype(float), np.nan)
            bad = ~((np.isnan(v) & np.isnan(want)) | (np.abs(v - want) <= 1e-9 * np.abs(want)))
            checked["climatology NetCDF cdo"] = checked.get("climatology NetCDF cdo", 0) + v.size
            if bad.any():
                failures.append(f"climatology NetCDF {var}: {bad.sum()} values differ from cdo")


def check_compare(data, tmp, nc, doses):
    for (a, b) in PERIODS:
        out = os.path.join(tmp, "cmp.csv")
        run(CIE, "--data", data, "compare", f"{a[0]}-{a[1]}", f"{b[0]}-{b[1]}", out)
        with open(out) as f:
            got = rows(f.read())
        peers = {}
        for key, (first, last) in (("a", a), ("b", b)):
            sub = doses[first - FIRST:last - FIRST + 1]
            climate = cn.Climate(sub, first, last)
            prep = os.path.join(tmp, f"prep_{first}_{last}.nc")
            prepared(nc, first, last, prep)
            peers[key] = (climate, climate.normals(), cdo_normals(prep, first, last, tmp, f"cmp{first}"))
        for row in got:
            m = int(row["month"])
            la, lo = int(row["lat"]) - 31, int(row["lon"]) + 25
            what = f"{a}-{b} {row['lat']} N {row['lon']} E month {m}"
            means = {}
            for key in ("a", "b"):
                climate, mine, by_cdo = peers[key]
                for peer, (monthly, annual) in (("numpy", mine), ("cdo", by_cdo)):
                    normals, at = (annual, (la, lo)) if m == 0 else (monthly, (m - 1, la, lo))
                    same_int(f"compare {peer} {key}_years: {what}", row[f"{key}_years"], normals["years"][at])
                    means[(peer, key)] = float(normals["sum"][at])
            for peer in ("numpy", "cdo"):
                # A change needs both normals; without it neither is given.
                a_sum, b_sum = means[(peer, "a")], means[(peer, "b")]
                both = not math.isnan(a_sum) and not math.isnan(b_sum)
                close(f"compare {peer} a_mean_sum: {what}", row["a_mean_sum"], a_sum if both else None, 1e-9)
                close(f"compare {peer} b_mean_sum: {what}", row["b_mean_sum"], b_sum if both else None, 1e-9)
                close(f"compare {peer} b_minus_a: {what}", row["b_minus_a"], b_sum - a_sum if both else None, 1e-9,
                      scale=abs(a_sum) if both else None)
            # Welch over the complete years' sums, where both normals exist.
            series = []
            for key in ("a", "b"):
                climate = peers[key][0]
                fig = climate.years if m == 0 else {k: v[:, m - 1] for k, v in climate.months.items()}
                c = fig["complete"][:, la, lo]
                series.append(fig["sum"][:, la, lo][c])
            want = None
            if not math.isnan(means[("numpy", "a")]) and not math.isnan(means[("numpy", "b")]) and \
                    min(len(s) for s in series) >= 2 and (series[0].var() + series[1].var()) > 0:
                want = stats.ttest_ind(series[1], series[0], equal_var=False).pvalue
            close(f"compare scipy welch_p: {what}", row["welch_p"], want, 1e-8)


def check_regions(data, tmp, prep_full, climate, doses):
    for r, region in enumerate(REGIONS):
        name = f"region{r}"
        mine = cn.region_climate(climate, doses, region)
        daily_nc, cov_nc = box_files(prep_full, region, tmp, name)
        monthly, annual = cdo_normals(daily_nc, FIRST, LAST, tmp, name)
        by_cdo = ({k: v.reshape(12) for k, v in monthly.items()}, {k: v.reshape(()) for k, v in annual.items()})
        got = rows(run(CIE, "--data", data, region_arg(region), "region-stats", "show", f"--years={FIRST}-{LAST}"))
        if [int(x["month"]) for x in got] != list(range(1, 13)) + [0]:
            failures.append(f"region-stats {region}: months {[x['month'] for x in got]}")
            continue
        for row in got:
            m = int(row["month"])
            for peer, (monthly, annual), rel in (("numpy", mine["normals"], 1e-9), ("cdo", by_cdo, 1e-9)):
                normals, at = (annual, ()) if m == 0 else (monthly, (m - 1,))
                check_normal_row(f"region-stats {peer}", f"{region} month {m}", row, normals, at, rel)
        # Each day: numpy everywhere, CDO's fldmean and coverage.
        days = rows(run(CIE, "--data", data, region_arg(region), "region-daily", "show", f"--years={FIRST}-{LAST}"))
        want_dose = by_time(mine["dose"], FIRST, LAST)
        want_cov = by_time(mine["coverage"], FIRST, LAST)
        cdo_dose, cdo_cov = read_var(daily_nc).reshape(-1), read_var(cov_nc).reshape(-1)
        fldmean = read_var(daily_nc.replace("_daily.nc", "_fldmean.nc")).reshape(-1)
        if len(days) != len(want_dose) or len(days) != len(cdo_dose):
            failures.append(f"region-daily {region}: {len(days)} days, numpy {len(want_dose)}, cdo {len(cdo_dose)}")
            continue
        for row, d, c, cd, cc, fm in zip(days, want_dose, want_cov, cdo_dose, cdo_cov, fldmean):
            what = f"{region} {row['year']}-{row['month']}-{row['day']}"
            close(f"region-daily numpy dose: {what}", row["dose"], float(d), 1e-7)
            close(f"region-daily numpy coverage: {what}", row["coverage"], float(c), 1e-12)
            close(f"region-daily cdo dose: {what}", row["dose"], float(cd), 1e-7)
            close(f"region-daily cdo coverage: {what}", row["coverage"], float(cc), 1e-12)
            if float(row["coverage"]) == 1:
                close(f"region-daily cdo fldmean: {what}", row["dose"], float(fm), 6e-5)
        yield region, mine


def gilbert(x, y, variance):
    """Sen's slope's 95 % interval (Gilbert 1987, 16.5), ranks interpolated."""
    slopes = np.sort([(y[j] - y[i]) / (x[j] - x[i]) for i in range(len(y)) for j in range(i + 1, len(y))])
    if not variance > 0:
        return None, None
    c = Z975 * math.sqrt(variance)
    n = len(slopes)

    def at(rank):
        if not (1 <= rank <= n):
            return None
        lo = int(math.floor(rank))
        f = rank - lo
        return slopes[lo - 1] if f == 0 or lo == n else slopes[lo - 1] + f * (slopes[lo] - slopes[lo - 1])

    low, high = at((n - c) / 2), at((n + c) / 2 + 1)
    return (None, None) if low is None or high is None else (low, high)


def kendall_peer(x, y):
    """S, its tie-corrected variance, whether there are ties, and p."""
    r = np.rint(np.asarray(y) / 1e-4)  # the data's resolution
    n = len(r)
    if n < 2:
        return None, None, False, None
    _, t = np.unique(r, return_counts=True)
    ties = bool((t > 1).any())
    var = (n * (n - 1) * (2 * n + 5) - (t * (t - 1) * (2 * t + 5)).sum()) / 18.0
    i, j = np.triu_indices(n, 1)
    s = int(np.sign(r[j] - r[i]).sum())
    p = None
    if n >= 3 and var > 0:
        if n <= 10 and not ties:
            p = stats.kendalltau(x, r, method="exact").pvalue
        else:
            p = min(1.0, 2 * stats.norm.sf(max(abs(s) - 1, 0) / math.sqrt(var))) if s != 0 else 1.0
    return s, var, ties, p


def check_trend_row(what, row, years, values, full=True):
    x, y = np.asarray(years, float), np.asarray(values, float)
    n = len(y)
    same_int(f"trend years: {what}", row["years"], n)
    s, var, _, p = kendall_peer(x, y)
    close(f"trend mk_p: {what}", row["mk_p"], p, 1e-9)
    close(f"trend kendall_s: {what}", row["kendall_s"], None if s is None else float(s), 0)
    if not full:
        return
    # Slopes relative to the series' size: a slope near 0 is a difference of close numbers.
    size = max(float(np.abs(y).mean()) if n else 0.0, 1e-9)
    if n >= 2:
        sen = stats.theilslopes(y, x).slope * 10
        close(f"trend sen_slope: {what}", row["sen_slope"], sen, 1e-9, scale=max(abs(sen), 1e-3 * size))
        fit = stats.linregress(x, y)
        close(f"trend ls_slope: {what}", row["ls_slope"], 10 * fit.slope, 1e-9,
              scale=max(abs(10 * fit.slope), 1e-3 * size))
    close(f"trend mean: {what}", row["mean"], float(y.mean()) if n >= 2 else None, 1e-12)
    if n >= 2:
        mean = float(y.mean())
        close(f"trend ls_percent: {what}", row["ls_percent"], 1000 * fit.slope / mean if mean else None, 1e-9,
              scale=max(abs(1000 * fit.slope / mean), 1e-3) if mean else None)
        close(f"trend sen_percent: {what}", row["sen_percent"], 100 * sen / mean if mean else None, 1e-9,
              scale=max(abs(100 * sen / mean), 1e-3) if mean else None)
    if n >= 3:
        half = stats.t.ppf(0.975, n - 2) * fit.stderr
        for name, end in (("ls_low", fit.slope - half), ("ls_high", fit.slope + half)):
            close(f"trend {name}: {what}", row[name], 10 * end, 1e-9, scale=max(10 * half, 1e-3 * size))
    low, high = gilbert(x, y, var) if n >= 2 else (None, None)
    for name, end in (("sen_low", low), ("sen_high", high)):
        close(f"trend {name}: {what}", row[name], None if end is None else 10 * end, 1e-9,
              scale=max(abs(10 * end), 1e-3 * size) if end is not None else None)


def series_of(fig, m, at):
    f = fig if m == 0 else {k: v[:, m - 1] for k, v in fig.items()}
    c = f["complete"][(slice(None),) + at]
    years = np.arange(FIRST, LAST + 1)[c]
    return years, f["sum"][(slice(None),) + at][c]


def check_place_trends(what, got, months, years_fig, at=()):
    seasons = []
    for row in got:
        m = int(row["month"])
        x, y = series_of(years_fig if m == 0 else months, m, at)
        check_trend_row(f"{what} month {m}", row, x, y)
        if m != 0 and len(y) >= 2:
            s, var, _, _ = kendall_peer(x, y)
            seasons.append((s, var))
        if m == 0:
            s = sum(a for a, _ in seasons)
            var = sum(b for _, b in seasons)
            want = (1.0 if s == 0 else 2 * stats.norm.sf((abs(s) - 1) / math.sqrt(var))) if var > 0 else None
            close(f"trend seasonal_kendall_p: {what}", row["seasonal_kendall_p"], want, 1e-9)


def check_trends(data, climate, region_climates):
    for lat, lon in TREND_CELLS:
        got = rows(run(CIE, "--data", data, "--lat", str(lat), "--lon", str(lon), "trend", "show",
                       f"--years={FIRST}-{LAST}"))
        at = (lat - 31, lon + 25)
        check_place_trends(f"cell {lat} N {lon} E", got, climate.months, climate.years, at)
    for region, mine in region_climates:
        got = rows(run(CIE, "--data", data, region_arg(region), "trend", "show", f"--years={FIRST}-{LAST}"))
        check_place_trends(f"region {region}", got, mine["months"], mine["years"])
    # The fixture's strong trend is found, its ties are ties.
    trend_cell = rows(run(CIE, "--data", data, "--lat", "42", "--lon", "2", "trend", "show"))[-1]
    if not float(trend_cell["mk_p"] or 1) < 0.001:
        failures.append(f"the strong trend at 42 N 2 E has annual mk_p {trend_cell['mk_p']}")
    # Every cell: the figures of scipy, and the Benjamini-Hochberg q of each month over the grid.
    got = rows(run(CIE, "--data", data, "trend", "-", f"--years={FIRST}-{LAST}"))
    p_of = {m: [] for m in range(13)}
    for row in got:
        m = int(row["month"])
        at = (int(row["lat"]) - 31, int(row["lon"]) + 25)
        x, y = series_of(climate.years if m == 0 else climate.months, m, at)
        check_trend_row(f"grid {row['lat']} N {row['lon']} E month {m}", row, x, y, full=False)
        p_of[m].append((number(row["mk_p"]), number(row["mk_q"]), row["lat"], row["lon"]))
    for m, cells in p_of.items():
        tested = sorted((p, i) for i, (p, _, _, _) in enumerate(cells) if p is not None)
        q = [None] * len(cells)
        running = 1.0
        for k in range(len(tested), 0, -1):
            p, i = tested[k - 1]
            running = min(running, len(tested) / k * p)
            q[i] = running
        for (_, got_q, lat, lon), want in zip(cells, q):
            close(f"trend mk_q: {lat} N {lon} E month {m}", got_q, want, 1e-9)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "data")
        fx.write_analysis_fixture(data)
        nc = os.path.join(tmp, "uv.nc")
        run(CIE, "--data", data, "to-netcdf", nc, "--years", f"{FIRST}-{LAST}")
        doses = cn.read_span(data, FIRST, LAST)
        climate = cn.Climate(doses, FIRST, LAST)
        # The fixture holds what it should: polar night counted at 66-70 N, a month at its edge complete.
        night = climate.has & ~climate.valid
        if not night[:, :, :, 66 - 31:71 - 31].any() or not climate.months["complete"][1, 0, 68 - 31, 5 + 25]:
            failures.append("the fixture has no polar night at 66-70 N")
        prep = os.path.join(tmp, "prep.nc")
        prepared(nc, FIRST, LAST, prep)
        check_climatology(data, tmp, nc, climate, cdo_normals(prep, FIRST, LAST, tmp, "grid"))
        check_compare(data, tmp, nc, doses)
        region_climates = list(check_regions(data, tmp, prep, climate, doses))
        check_trends(data, climate, region_climates)
    kinds = {}
    for f in failures:
        kinds.setdefault(f.split(":")[0], []).append(f)
    for kind, found in kinds.items():
        print(f"FAIL: {len(found)} of {kind}, such as:")
        for f in found[:3]:
            print("     ", f)
    if failures:
        sys.exit(f"{len(failures)} figures disagree")
    for kind in sorted(checked):
        print(f"{kind}: {checked[kind]} figures agree")
    print("cie agrees with cdo, numpy and scipy")


main()
