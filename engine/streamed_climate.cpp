// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/streamed_climate.h"

#include <algorithm>
#include <functional>
#include <future>
#include <limits>
#include <stdexcept>

#include "engine/climate_month.h"
#include "engine/day_totals.h"
#include "engine/parts.h"
#include "engine/statistics.h"
#include "engine/worker_pool.h"

namespace cie {

namespace {

// The days of the series within the span: [first, last) indexes.
std::pair<std::size_t, std::size_t> DaysWithin(std::span<const CfDate> days, YearSpan years) {
    const auto first = std::lower_bound(days.begin(), days.end(), years.First,
                                        [](const CfDate& d, std::int32_t y) { return d.Year < y; });
    const auto last =
        std::upper_bound(first, days.end(), years.Last, [](std::int32_t y, const CfDate& d) { return y < d.Year; });
    return {static_cast<std::size_t>(first - days.begin()), static_cast<std::size_t>(last - days.begin())};
}

// A band of latitudes: rows [FirstRow, FirstRow + Rows) of every column,
// its cells a row at a time (RowsOuter, read by DaySlabs::ReadRows) or a
// column at a time.
struct Band {
    std::size_t FirstRow = 0, Rows = 0, Cells = 0;
    bool RowsOuter = false;
};

// The series' number (column * Rows + row) of a band's cell c.
std::size_t SeriesCell(const DaySlabs& series, const Band& band, std::size_t c) {
    const std::size_t columns = series.Columns;
    return band.RowsOuter ? (c % columns) * series.Rows + band.FirstRow + c / columns
                          : (c / band.Rows) * series.Rows + band.FirstRow + c % band.Rows;
}

// Two slabs of a band: the one worked on and the next, read meanwhile.
struct SlabPair {
    std::vector<float> Now, Next;
};

// Calls perRun(dates, n, doses) for the days of [first, last) of the band,
// read `slabDays` at a time, in runs of days of one year: doses holds the
// run's n days of the band's cells one after the other. The next slab is
// read on a thread of its own while perRun works on this one, so the
// serial reads (netcdf-c) and their turning overlap the work; one read runs
// at a time, in order, and none is left running on return.
template <typename PerRun>
void ForEachRun(const DaySlabs& series, std::pair<std::size_t, std::size_t> days, std::size_t slabDays,
                const Band& band, SlabPair& slabs, PerRun&& perRun) {
    const auto read = [&](std::size_t start, std::vector<float>& into) {
        const std::size_t count = std::min(slabDays, days.second - start);
        into.resize(count * band.Cells);
        (band.RowsOuter ? series.ReadRows : series.Read)(start, count, band.FirstRow, band.Rows,
                                                         std::span<float>(into));
    };
    if (days.first >= days.second) return;
    read(days.first, slabs.Now);
    for (std::size_t start = days.first; start < days.second; start += slabDays) {
        const std::size_t count = std::min(slabDays, days.second - start);
        const std::size_t after = start + count;
        // Waited for on the way out too, perRun throwing or not.
        std::future<void> reading;
        if (after < days.second) reading = std::async(std::launch::async, read, after, std::ref(slabs.Next));
        for (std::size_t i = 0; i < count;) {
            std::size_t n = 1;
            while (i + n < count && series.Days[start + i + n].Year == series.Days[start + i].Year) ++n;
            perRun(&series.Days[start + i], n, slabs.Now.data() + i * band.Cells);
            i += n;
        }
        if (reading.valid()) reading.get();
        std::swap(slabs.Now, slabs.Next);
    }
}

// Calls work(first, count) for `parts` ranges of cells [0, cells) on threads
// of their own.
template <typename Work>
void ForCellRanges(int parts, std::size_t cells, Work&& work) {
    const auto n = static_cast<std::size_t>(std::max(parts, 1));
    RunInParts(static_cast<int>(n), [&](int part) {
        const std::size_t first = cells * static_cast<std::size_t>(part) / n;
        work(first, cells * (static_cast<std::size_t>(part) + 1) / n - first);
    });
}

// The same on the pool's threads, a range a part.
template <typename Work>
void ForCellRanges(WorkerPool& pool, std::size_t cells, Work&& work) {
    const auto n = static_cast<std::size_t>(pool.Parts());
    pool.Run([&](int part) {
        const std::size_t first = cells * static_cast<std::size_t>(part) / n;
        work(first, cells * (static_cast<std::size_t>(part) + 1) / n - first);
    });
}

bool AnyDose(const float* doses, std::size_t cells) {
    for (std::size_t c = 0; c < cells; ++c)
        if (doses[c] > 0.0f) return true;
    return false;
}

// The months in which each year of the span holds a dose anywhere in the
// grid, [year - years.First]: a year witnesses those months of polar night.
// A day at a time over the whole grid; once a month has a dose its other
// days are not read, so a month with data costs a day's read, not its days'.
std::vector<MonthsWithData> WitnessMonths(const DaySlabs& series, YearSpan years) {
    std::vector<MonthsWithData> months(static_cast<std::size_t>(std::max(years.Last - years.First + 1, 0)));
    const std::pair<std::size_t, std::size_t> days = DaysWithin(series.Days, years);
    std::vector<float> day;
    for (std::size_t i = days.first; i < days.second; ++i) {
        const CfDate& date = series.Days[i];
        bool& any = months[static_cast<std::size_t>(date.Year - years.First)].Month[date.Month - 1];
        if (any) continue;
        day.resize(series.Cells());
        (series.ReadRows ? series.ReadRows : series.Read)(i, 1, 0, series.Rows, std::span<float>(day));
        any = AnyDose(day.data(), day.size());
    }
    return months;
}

// One year's tallies of every cell, [month - 1][cell]. A day the series
// lacks stays without a value, as a day of a missing year file does.
struct YearTallies {
    std::vector<double> Sum;
    std::vector<float> Min, Max;
    std::vector<std::uint32_t> NoValue;
    // Room for `cells` cells, cleared by ClearCells.
    void Size(std::size_t cells) {
        const std::size_t size = cells * kMonths;
        Sum.resize(size);
        Min.resize(size);
        Max.resize(size);
        NoValue.resize(size);
    }
    // Cells [first, first + count) of `cells` without a day: ranges clear on
    // threads of their own, so a band's pages are also first touched there.
    void ClearCells(std::size_t cells, std::size_t first, std::size_t count) {
        for (std::size_t m = 0; m < static_cast<std::size_t>(kMonths); ++m) {
            const std::size_t at = m * cells + first;
            std::fill_n(Sum.data() + at, count, 0.0);
            std::fill_n(Min.data() + at, count, std::numeric_limits<float>::infinity());
            std::fill_n(Max.data() + at, count, -std::numeric_limits<float>::infinity());
            std::fill_n(NoValue.data() + at, count, ~std::uint32_t{0});
        }
    }
};

// A day added to its month's tallies as GridClimate adds it: an invalid dose
// adds +0.0 to the sum and keeps the minimum and maximum.
void AddDay(const float* doses, std::size_t cells, std::uint32_t dayBit, double* sum, float* min, float* max,
            std::uint32_t* noValue) {
    for (std::size_t c = 0; c < cells; ++c) {
        const float v = doses[c];
        const bool valid = v > 0.0f;
        sum[c] += valid ? static_cast<double>(v) : 0.0;
        min[c] = (valid & (v < min[c])) ? v : min[c];
        max[c] = (valid & (v > max[c])) ? v : max[c];
        noValue[c] &= valid ? ~dayBit : ~std::uint32_t{0};
    }
}

// What a band works in, kept from one band to the next: its memory stays
// the process's instead of being handed back and faulted in again.
struct BandWork {
    SlabPair Slabs;
    YearTallies Tallies;             // the year being added, or an empty one
    std::vector<YearTallies> Years;  // in one pass with polar night: each year's the series holds
    DayTotals Totals{0};
    std::vector<std::uint32_t> Night;  // [month - 1][cell]
};

// The day totals of a band emptied, on threads, with the span's witnesses.
void StartTotals(WorkerPool& pool, const Band& band, const std::vector<MonthsWithData>& witnesses, BandWork& work) {
    DayTotals& totals = work.Totals;
    totals.Size(band.Cells);
    ForCellRanges(pool, band.Cells, [&](std::size_t first, std::size_t count) { totals.ClearCells(first, count); });
    for (const MonthsWithData& year : witnesses)
        for (int m = 1; m <= kMonths; ++m)
            if (year[m]) totals.AddWitness(m);
}

// Each of a band's cells' polar night of each month (work.Night) from the
// span's day totals; none without the rule.
void NightOf(const ClimateRules& rules, WorkerPool& pool, const Band& band, BandWork& work) {
    const std::size_t cells = band.Cells;
    std::vector<std::uint32_t>& night = work.Night;
    night.resize(cells * kMonths);
    ForCellRanges(pool, cells, [&](std::size_t first, std::size_t count) {
        for (int m = 1; m <= kMonths; ++m)
            for (std::size_t c = first; c < first + count; ++c)
                night[static_cast<std::size_t>(m - 1) * cells + c] =
                    rules.PolarNight ? work.Totals.PolarNight(c, m, rules) : 0;
    });
}

// The first of two passes over a band: the span's day totals as GridClimate
// gathers them (into the totals PrepareBand emptied), then the night.
void PolarNightPass(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                    WorkerPool& pool, const Band& band, BandWork& work) {
    const std::size_t cells = band.Cells;
    DayTotals& totals = work.Totals;
    ForEachRun(series, DaysWithin(series.Days, years), slabDays, band, work.Slabs,
               [&](const CfDate* dates, std::size_t n, const float* doses) {
                   ForCellRanges(pool, cells, [&](std::size_t first, std::size_t count) {
                       for (std::size_t d = 0; d < n; ++d)
                           totals.AddDay(dates[d].Month, dates[d].Day, doses + d * cells, first, count);
                   });
               });
    NightOf(rules, pool, band, work);
}

// What a band needs before its days are read, none of it from the file:
// with polar night its day totals emptied and given the span's witnesses,
// without it no night; room for the year's tallies and `keptYears` more,
// those emptied. Runs while the band before is handed on.
void PrepareBand(const ClimateRules& rules, WorkerPool& pool, const Band& band,
                 const std::vector<MonthsWithData>& witnesses, std::size_t keptYears, BandWork& work) {
    const std::size_t cells = band.Cells;
    if (rules.PolarNight)
        StartTotals(pool, band, witnesses, work);
    else
        NightOf(rules, pool, band, work);
    work.Tallies.Size(cells);
    work.Years.resize(keptYears);
    for (YearTallies& y : work.Years) y.Size(cells);
    ForCellRanges(pool, cells, [&](std::size_t first, std::size_t count) {
        for (YearTallies& t : work.Years) t.ClearCells(cells, first, count);
    });
}

// The years of the span the series holds days of, in order.
std::vector<std::int32_t> YearsWithDays(std::span<const CfDate> days, std::pair<std::size_t, std::size_t> within) {
    std::vector<std::int32_t> years;
    for (std::size_t i = within.first; i < within.second; ++i)
        if (years.empty() || years.back() != days[i].Year) years.push_back(days[i].Year);
    return years;
}

}  // namespace

void ForEachDayOf(const DaySlabs& series, YearSpan years, std::size_t slabDays,
                  const std::function<void(const CfDate& date, const float* doses)>& perDay) {
    if (slabDays == 0) throw std::invalid_argument("ForEachDayOf: a slab of no days");
    const Band whole{0, series.Rows, series.Cells()};
    SlabPair slabs;
    ForEachRun(series, DaysWithin(series.Days, years), slabDays, whole, slabs,
               [&](const CfDate* dates, std::size_t n, const float* doses) {
                   for (std::size_t d = 0; d < n; ++d) perDay(dates[d], doses + d * whole.Cells);
               });
}

DaySlabs SlabsOf(const CfGridSource& source) {
    const CfSourceDescription& d = source.Description();
    return {d.Grid.Longitudes.size(),
            d.Grid.Latitudes.size(),
            d.Calendar,
            d.Days,
            [&source](std::size_t first, std::size_t count, std::size_t firstRow, std::size_t rows,
                      std::span<float> out) { source.ReadDays(first, count, firstRow, rows, out); },
            [&source](std::size_t first, std::size_t count, std::size_t firstRow, std::size_t rows,
                      std::span<float> out) { source.ReadRows(first, count, firstRow, rows, out); }};
}

namespace {

// The years of a band's cells, each finished as GridClimate finishes it.
// With polar night the night of the whole span is needed before a year is
// finished: in one pass (`kept` the years the series holds) every year's
// tallies are kept and the day totals gathered from the same slabs, the
// years finished after; otherwise (`kept` empty) a first pass gathers the
// totals and the second finishes each year as it ends, keeping one year's
// tallies. PrepareBand has emptied the band's memory.
void BandYears(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
               WorkerPool& pool, const std::function<void(std::int32_t year)>& yearStarted,
               const std::function<void(std::size_t cell, const YearValues& year)>& finished, const Band& band,
               const std::vector<MonthsWithData>& witnesses, const std::vector<std::int32_t>& kept, BandWork& work) {
    const std::size_t cells = band.Cells;
    const bool keepYears = rules.PolarNight && !kept.empty();
    const std::pair<std::size_t, std::size_t> days = DaysWithin(series.Days, years);
    if (rules.PolarNight && !keepYears) PolarNightPass(series, years, rules, slabDays, pool, band, work);
    const auto clear = [&](std::span<YearTallies> tallies) {
        ForCellRanges(pool, cells, [&](std::size_t first, std::size_t count) {
            for (YearTallies& t : tallies) t.ClearCells(cells, first, count);
        });
    };
    const std::vector<std::uint32_t>& night = work.Night;
    const auto finish = [&](std::int32_t year, const YearTallies& t) {
        MonthArray<int> monthDays;
        for (int m = 1; m <= kMonths; ++m) monthDays[m] = CfDaysInMonth(series.Calendar, year, m);
        // A year's months hold data as the whole grid's do.
        const std::size_t at = static_cast<std::size_t>(year - years.First);
        const MonthsWithData data = rules.PolarNight && at < witnesses.size() ? witnesses[at] : MonthsWithData{};
        ForCellRanges(pool, cells, [&](std::size_t first, std::size_t count) {
            for (std::size_t c = first; c < first + count; ++c) {
                YearValues y;
                y.Year = year;
                for (int m = 1; m <= kMonths; ++m) {
                    const std::size_t i = static_cast<std::size_t>(m - 1) * cells + c;
                    const MonthTally tally{t.Sum[i], t.Min[i], t.Max[i], t.NoValue[i]};
                    y.Month[m] = FinishMonth(tally, data[m] ? night[i] : 0, monthDays[m], rules);
                }
                FinishYear(y, monthDays);
                finished(SeriesCell(series, band, c), y);
            }
        });
    };
    // Years run First..Last whether the series holds them or not; in one
    // pass they are told of as the pass reaches them, finished at its end.
    std::int32_t year = years.First;
    const auto start = [&](std::int32_t y) {
        if (yearStarted) yearStarted(y);
        if (!keepYears) clear(std::span<YearTallies>(&work.Tallies, 1));
    };
    if (years.First <= years.Last) start(year);
    std::size_t slot = 0;  // of the year being added in work.Years
    ForEachRun(series, days, slabDays, band, work.Slabs, [&](const CfDate* dates, std::size_t n, const float* doses) {
        while (year < dates[0].Year) {
            if (!keepYears) finish(year, work.Tallies);
            start(++year);
        }
        while (keepYears && kept[slot] < year) ++slot;
        YearTallies& t = keepYears ? work.Years[slot] : work.Tallies;
        DayTotals& totals = work.Totals;
        ForCellRanges(pool, cells, [&](std::size_t first, std::size_t count) {
            for (std::size_t d = 0; d < n; ++d) {
                const std::size_t base = static_cast<std::size_t>(dates[d].Month - 1) * cells + first;
                AddDay(doses + d * cells + first, count, std::uint32_t{1} << (dates[d].Day - 1), t.Sum.data() + base,
                       t.Min.data() + base, t.Max.data() + base, t.NoValue.data() + base);
                if (keepYears) totals.AddDay(dates[d].Month, dates[d].Day, doses + d * cells, first, count);
            }
        });
    });
    if (years.First > years.Last) return;
    if (keepYears) {
        while (year < years.Last) start(++year);
        NightOf(rules, pool, band, work);
        clear(std::span<YearTallies>(&work.Tallies, 1));
        std::size_t k = 0;
        for (std::int32_t y = years.First; y <= years.Last; ++y)
            finish(y, k < kept.size() && kept[k] == y ? work.Years[k++] : work.Tallies);
        return;
    }
    finish(year, work.Tallies);
    while (year < years.Last) {
        start(++year);
        finish(year, work.Tallies);
    }
}

}  // namespace

namespace {

// What a cell of a band works in: its two slabs, `tallies` years' tallies
// and, with polar night, its day totals and night; and `more` of the caller's.
std::size_t BandCellBytes(const ClimateRules& rules, std::size_t slabDays, std::size_t tallies, std::size_t more) {
    return 2 * slabDays * sizeof(float) + tallies * kMonths * 20 +
           (rules.PolarNight ? kMonths * kDays * 10 + kMonths * 4 : 0) + more;
}

// The rows of a band of cells of `cellBytes`, unclamped: 0 when a row does not fit.
std::size_t RowsWithin(const DaySlabs& series, std::size_t bandBytes, std::size_t cellBytes) {
    return bandBytes / (cellBytes * series.Columns);
}

// Each band of the rows `within` as `plan` takes them: its years of every
// span in turn (each span's polar night its own, as GridClimate has them),
// then bandDone(band). The next band's memory is emptied while a band is
// handed on (written, perhaps): neither reads the file.
void StreamBands(const DaySlabs& series, std::span<const YearSpan> spans, const ClimateRules& rules,
                 std::size_t slabDays, int threads, const std::function<void(std::int32_t year)>& yearStarted,
                 const std::function<void(std::size_t span, std::size_t cell, const YearValues& year)>& finished,
                 const BandPlan& plan, const std::function<void(const Band& band)>& bandDone, RowBand within) {
    if (slabDays == 0) throw std::invalid_argument("StreamedYears: a slab of no days");
    if (within.FirstRow + within.Rows > series.Rows) throw std::out_of_range("StreamedYears: rows off the grid");
    if (series.Cells() == 0 || within.Rows == 0 || spans.empty()) return;
    std::vector<std::vector<MonthsWithData>> witnesses;
    // In one pass with polar night, the tallies of every year the series holds.
    std::vector<std::vector<std::int32_t>> kept;
    for (const YearSpan years : spans) {
        witnesses.push_back(rules.PolarNight ? WitnessMonths(series, years) : std::vector<MonthsWithData>{});
        kept.push_back(rules.PolarNight && plan.OnePass ? YearsWithDays(series.Days, DaysWithin(series.Days, years))
                                                        : std::vector<std::int32_t>{});
    }
    // Threads kept for every slab of every band.
    WorkerPool pool(std::max(threads, 1));
    const std::size_t rowsPerBand = std::max<std::size_t>(plan.Rows, 1);
    const std::size_t end = within.FirstRow + within.Rows;
    const auto bandAt = [&](std::size_t first) {
        const std::size_t rows = std::min(rowsPerBand, end - first);
        return Band{first, rows, rows * series.Columns, static_cast<bool>(series.ReadRows)};
    };
    BandWork work;
    Band band = bandAt(within.FirstRow);
    PrepareBand(rules, pool, band, witnesses[0], kept[0].size(), work);
    for (;;) {
        for (std::size_t s = 0; s < spans.size(); ++s) {
            if (s > 0) PrepareBand(rules, pool, band, witnesses[s], kept[s].size(), work);
            BandYears(
                series, spans[s], rules, slabDays, pool, yearStarted,
                [&](std::size_t cell, const YearValues& year) { finished(s, cell, year); }, band, witnesses[s], kept[s],
                work);
        }
        const std::size_t next = band.FirstRow + band.Rows;
        const Band following = next < end ? bandAt(next) : Band{};
        // Waited for on the way out too, bandDone throwing or not.
        std::future<void> preparing;
        if (following.Rows > 0)
            preparing = std::async(std::launch::async,
                                   [&] { PrepareBand(rules, pool, following, witnesses[0], kept[0].size(), work); });
        if (bandDone) bandDone(band);
        if (preparing.valid()) preparing.get();
        if (following.Rows == 0) break;
        band = following;
    }
}

// The same over one span.
void StreamBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays, int threads,
                 const std::function<void(std::int32_t year)>& yearStarted,
                 const std::function<void(std::size_t cell, const YearValues& year)>& finished, const BandPlan& plan,
                 const std::function<void(const Band& band)>& bandDone, RowBand within) {
    StreamBands(
        series, std::span<const YearSpan>(&years, 1), rules, slabDays, threads, yearStarted,
        [&](std::size_t, std::size_t cell, const YearValues& year) { finished(cell, year); }, plan, bandDone, within);
}

}  // namespace

std::size_t RowsPerBand(const DaySlabs& series, const ClimateRules& rules, std::size_t slabDays, std::size_t bandBytes,
                        std::size_t moreBytesPerCell) {
    if (series.Rows == 0 || series.Columns == 0) return 1;
    return std::clamp<std::size_t>(RowsWithin(series, bandBytes, BandCellBytes(rules, slabDays, 1, moreBytesPerCell)),
                                   1, series.Rows);
}

BandPlan PlanBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                   std::size_t bandBytes, std::size_t moreBytesPerCell) {
    // As many bands as the rows need, all of one height but the last one
    // row lower at most: the file's last chunk of rows is not mostly empty.
    const auto even = [&](std::size_t rows) {
        if (series.Rows == 0 || rows == 0) return rows;
        const std::size_t bands = (series.Rows + rows - 1) / rows;
        return (series.Rows + bands - 1) / bands;
    };
    const std::size_t twoPasses = RowsPerBand(series, rules, slabDays, bandBytes, moreBytesPerCell);
    if (!rules.PolarNight || series.Rows == 0 || series.Columns == 0) return {even(twoPasses), true};
    // Each year the series holds, and an empty one for the years it lacks.
    const std::size_t tallies = YearsWithDays(series.Days, DaysWithin(series.Days, years)).size() + 1;
    const std::size_t onePass =
        std::min(RowsWithin(series, bandBytes, BandCellBytes(rules, slabDays, tallies, moreBytesPerCell)), series.Rows);
    // One pass reads each day once; it is worth bands down to a quarter of
    // the height of two passes' (as many reads of a band, each smaller).
    if (onePass >= 1 && onePass * 4 >= twoPasses) return {even(onePass), true};
    return {even(twoPasses), false};
}

void StreamedYears(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays, int threads,
                   const std::function<void(std::int32_t year)>& yearStarted,
                   const std::function<void(std::size_t cell, const YearValues& year)>& finished,
                   std::size_t bandBytes) {
    StreamBands(series, years, rules, slabDays, threads, yearStarted, finished,
                PlanBands(series, years, rules, slabDays, bandBytes), {}, RowBand{0, series.Rows});
}

void StreamedYearBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                       int threads, const std::function<void(std::int32_t year)>& yearStarted,
                       const std::function<void(std::size_t cell, const YearValues& year)>& finished, RowBand within,
                       std::size_t rowsPerBand, const std::function<void(RowBand band)>& bandDone) {
    // Bands sized by the caller for two passes (RowsPerBand): one pass would
    // keep every year's tallies beyond them.
    StreamBands(
        series, years, rules, slabDays, threads, yearStarted, finished, BandPlan{rowsPerBand, false},
        [&](const Band& done) {
            if (bandDone) bandDone(RowBand{done.FirstRow, done.Rows});
        },
        within);
}

void StreamedSpanBands(const DaySlabs& series, std::span<const YearSpan> spans, const ClimateRules& rules,
                       std::size_t slabDays, int threads, const std::function<void(std::int32_t year)>& yearStarted,
                       const std::function<void(std::size_t span, std::size_t cell, const YearValues& year)>& finished,
                       std::size_t rowsPerBand,
                       const std::function<void(std::size_t firstRow, std::size_t rows)>& bandDone) {
    // Bands sized by the caller for two passes, as above.
    StreamBands(
        series, spans, rules, slabDays, threads, yearStarted, finished,
        BandPlan{std::max<std::size_t>(rowsPerBand, 1), false},
        [&](const Band& band) { bandDone(band.FirstRow, band.Rows); }, RowBand{0, series.Rows});
}

void StreamedNormalBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                         int threads, const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes,
                         const NormalBand& band) {
    const BandPlan plan = PlanBands(series, years, rules, slabDays, bandBytes, kNormalBytesPerCell);
    const std::size_t rowsPerBand = plan.Rows;
    // The band's running normals and its finished ones, [column][row - first row].
    std::vector<NormalsTally> tallies(rowsPerBand * series.Columns);
    std::vector<Normals> normals;
    std::size_t firstRow = 0, rows = rowsPerBand;
    const int spanYears = YearsInSpan(years.First, years.Last);
    StreamBands(
        series, years, rules, slabDays, threads, yearStarted,
        [&](std::size_t cell, const YearValues& y) {
            tallies[(cell / series.Rows) * rows + cell % series.Rows - firstRow].Add(y);
        },
        plan,
        [&](const Band& done) {
            normals.resize(done.Cells);
            ForCellRanges(threads, done.Cells, [&](std::size_t first, std::size_t count) {
                for (std::size_t c = first; c < first + count; ++c) {
                    normals[c] = tallies[c].Finish(spanYears, rules);
                    tallies[c] = NormalsTally{};
                }
            });
            band(done.FirstRow, done.Rows, normals);
            firstRow = done.FirstRow + done.Rows;
            rows = std::min(rowsPerBand, series.Rows - std::min(firstRow, series.Rows));
        },
        RowBand{0, series.Rows});
}

std::vector<Normals> StreamedNormals(const DaySlabs& series, YearSpan years, const ClimateRules& rules,
                                     std::size_t slabDays, int threads,
                                     const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes) {
    if (slabDays == 0) throw std::invalid_argument("StreamedNormals: a slab of no days");
    std::vector<Normals> result(series.Cells());
    StreamedNormalBands(series, years, rules, slabDays, threads, yearStarted, bandBytes,
                        [&](std::size_t firstRow, std::size_t rows, std::span<const Normals> band) {
                            for (std::size_t column = 0; column < series.Columns; ++column)
                                for (std::size_t r = 0; r < rows; ++r)
                                    result[column * series.Rows + firstRow + r] = band[column * rows + r];
                        });
    return result;
}

}  // namespace cie
