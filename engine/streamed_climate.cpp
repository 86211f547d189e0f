// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/streamed_climate.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/climate_month.h"
#include "engine/day_totals.h"
#include "engine/parts.h"
#include "engine/statistics.h"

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

// A band of latitudes: rows [FirstRow, FirstRow + Rows) of every column.
struct Band {
    std::size_t FirstRow = 0, Rows = 0, Cells = 0;
};

// Calls perRun(dates, n, doses) for the days of [first, last) of the band,
// read `slabDays` at a time, in runs of days of one year: doses holds the
// run's n days of the band's cells one after the other.
template <typename PerRun>
void ForEachRun(const DaySlabs& series, std::pair<std::size_t, std::size_t> days, std::size_t slabDays,
                const Band& band, std::vector<float>& slab, PerRun&& perRun) {
    slab.resize(slabDays * band.Cells);
    for (std::size_t start = days.first; start < days.second; start += slabDays) {
        const std::size_t count = std::min(slabDays, days.second - start);
        series.Read(start, count, band.FirstRow, band.Rows, std::span<float>(slab.data(), count * band.Cells));
        for (std::size_t i = 0; i < count;) {
            std::size_t n = 1;
            while (i + n < count && series.Days[start + i + n].Year == series.Days[start + i].Year) ++n;
            perRun(&series.Days[start + i], n, slab.data() + i * band.Cells);
            i += n;
        }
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

bool AnyDose(const float* doses, std::size_t cells) {
    for (std::size_t c = 0; c < cells; ++c)
        if (doses[c] > 0.0f) return true;
    return false;
}

// The months in which each year of the span holds a dose anywhere in the
// grid, [year - years.First]: a year witnesses those months of polar night.
// The whole grid, read as few days at a time as fit `bytes`.
std::vector<MonthsWithData> WitnessMonths(const DaySlabs& series, YearSpan years, std::size_t slabDays,
                                          std::size_t bytes) {
    std::vector<MonthsWithData> months(static_cast<std::size_t>(std::max(years.Last - years.First + 1, 0)));
    const Band whole{0, series.Rows, series.Cells()};
    const std::size_t days = std::clamp<std::size_t>(bytes / (whole.Cells * sizeof(float) + 1), 1, slabDays);
    std::vector<float> slab;
    ForEachRun(series, DaysWithin(series.Days, years), days, whole, slab,
               [&](const CfDate* dates, std::size_t n, const float* doses) {
                   for (std::size_t d = 0; d < n; ++d) {
                       bool& any =
                           months[static_cast<std::size_t>(dates[d].Year - years.First)].Month[dates[d].Month - 1];
                       any = any || AnyDose(doses + d * whole.Cells, whole.Cells);
                   }
               });
    return months;
}

// One year's tallies of every cell, [month - 1][cell]. A day the series
// lacks stays without a value, as a day of a missing year file does.
struct YearTallies {
    MonthsWithData Data;
    std::vector<double> Sum;
    std::vector<float> Min, Max;
    std::vector<std::uint32_t> NoValue;
    void Clear(std::size_t cells) {
        const std::size_t size = cells * kMonths;
        Data = {};
        Sum.assign(size, 0.0);
        Min.assign(size, std::numeric_limits<float>::infinity());
        Max.assign(size, -std::numeric_limits<float>::infinity());
        NoValue.assign(size, ~std::uint32_t{0});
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
    std::vector<float> Slab;
    YearTallies Tallies;
    DayTotals Totals{0};
    std::vector<std::uint32_t> Night;  // [month - 1][cell]
};

// The first pass over a band: each of its cells' polar night of each month
// (work.Night), from the span's day totals as GridClimate gathers them.
void PolarNightOf(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays, int threads,
                  const Band& band, const std::vector<MonthsWithData>& witnesses, BandWork& work) {
    const std::size_t cells = band.Cells;
    std::vector<std::uint32_t>& night = work.Night;
    night.assign(cells * kMonths, 0);
    if (!rules.PolarNight) return;
    DayTotals& totals = work.Totals;
    totals.Reset(cells);
    for (const MonthsWithData& year : witnesses)
        for (int m = 1; m <= kMonths; ++m)
            if (year[m]) totals.AddWitness(m);
    ForEachRun(series, DaysWithin(series.Days, years), slabDays, band, work.Slab,
               [&](const CfDate* dates, std::size_t n, const float* doses) {
                   ForCellRanges(threads, cells, [&](std::size_t first, std::size_t count) {
                       for (std::size_t d = 0; d < n; ++d)
                           totals.AddDay(dates[d].Month, dates[d].Day, doses + d * cells, first, count);
                   });
               });
    ForCellRanges(threads, cells, [&](std::size_t first, std::size_t count) {
        for (int m = 1; m <= kMonths; ++m)
            for (std::size_t c = first; c < first + count; ++c)
                night[static_cast<std::size_t>(m - 1) * cells + c] = totals.PolarNight(c, m, rules);
    });
}

}  // namespace

void ForEachDayOf(const DaySlabs& series, YearSpan years, std::size_t slabDays,
                  const std::function<void(const CfDate& date, const float* doses)>& perDay) {
    if (slabDays == 0) throw std::invalid_argument("ForEachDayOf: a slab of no days");
    const Band whole{0, series.Rows, series.Cells()};
    std::vector<float> slab;
    ForEachRun(series, DaysWithin(series.Days, years), slabDays, whole, slab,
               [&](const CfDate* dates, std::size_t n, const float* doses) {
                   for (std::size_t d = 0; d < n; ++d) perDay(dates[d], doses + d * whole.Cells);
               });
}

DaySlabs SlabsOf(const CfGridSource& source) {
    const CfSourceDescription& d = source.Description();
    return {d.Grid.Longitudes.size(), d.Grid.Latitudes.size(), d.Calendar, d.Days,
            [&source](std::size_t first, std::size_t count, std::size_t firstRow, std::size_t rows,
                      std::span<float> out) { source.ReadDays(first, count, firstRow, rows, out); }};
}

namespace {

// The years of a band's cells, each finished as GridClimate finishes it.
void BandYears(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays, int threads,
               const std::function<void(std::int32_t year)>& yearStarted,
               const std::function<void(std::size_t cell, const YearValues& year)>& finished, const Band& band,
               const std::vector<MonthsWithData>& witnesses, BandWork& work) {
    const std::size_t cells = band.Cells;
    PolarNightOf(series, years, rules, slabDays, threads, band, witnesses, work);
    const std::vector<std::uint32_t>& night = work.Night;
    YearTallies& t = work.Tallies;
    const int parts = std::max(threads, 1);
    const auto finish = [&](std::int32_t year) {
        MonthArray<int> monthDays;
        for (int m = 1; m <= kMonths; ++m) monthDays[m] = CfDaysInMonth(series.Calendar, year, m);
        // A year's months hold data as the whole grid's do.
        const std::size_t at = static_cast<std::size_t>(year - years.First);
        if (rules.PolarNight && at < witnesses.size()) t.Data = witnesses[at];
        ForCellRanges(parts, cells, [&](std::size_t first, std::size_t count) {
            for (std::size_t c = first; c < first + count; ++c) {
                YearValues y;
                y.Year = year;
                for (int m = 1; m <= kMonths; ++m) {
                    const std::size_t i = static_cast<std::size_t>(m - 1) * cells + c;
                    const MonthTally tally{t.Sum[i], t.Min[i], t.Max[i], t.NoValue[i]};
                    y.Month[m] = FinishMonth(tally, t.Data[m] ? night[i] : 0, monthDays[m], rules);
                }
                FinishYear(y, monthDays);
                finished((c / band.Rows) * series.Rows + band.FirstRow + c % band.Rows, y);
            }
        });
    };
    // Years run First..Last whether the series holds them or not.
    std::int32_t year = years.First;
    const auto start = [&](std::int32_t y) {
        if (yearStarted) yearStarted(y);
        t.Clear(cells);
    };
    if (years.First <= years.Last) start(year);
    ForEachRun(series, DaysWithin(series.Days, years), slabDays, band, work.Slab,
               [&](const CfDate* dates, std::size_t n, const float* doses) {
                   while (year < dates[0].Year) {
                       finish(year);
                       start(++year);
                   }
                   ForCellRanges(parts, cells, [&](std::size_t first, std::size_t count) {
                       for (std::size_t d = 0; d < n; ++d) {
                           const std::size_t base = static_cast<std::size_t>(dates[d].Month - 1) * cells + first;
                           AddDay(doses + d * cells + first, count, std::uint32_t{1} << (dates[d].Day - 1),
                                  t.Sum.data() + base, t.Min.data() + base, t.Max.data() + base,
                                  t.NoValue.data() + base);
                       }
                   });
               });
    if (years.First <= years.Last) {
        finish(year);
        while (year < years.Last) {
            start(++year);
            finish(year);
        }
    }
}

}  // namespace

namespace {

// What a cell of a band works in: its slab, its year's tallies and, with
// polar night, its day totals; and `more` of the caller's.
std::size_t BandCellBytes(const ClimateRules& rules, std::size_t slabDays, std::size_t more) {
    return slabDays * sizeof(float) + kMonths * 20 + (rules.PolarNight ? kMonths * kDays * 10 + kMonths * 4 : 0) + more;
}

// Each band of the rows `within`: its years of every span in turn, then
// bandDone(band). The witnesses of polar night are each span's, as
// GridClimate has them.
void StreamBands(const DaySlabs& series, std::span<const YearSpan> spans, const ClimateRules& rules,
                 std::size_t slabDays, int threads, const std::function<void(std::int32_t year)>& yearStarted,
                 const std::function<void(std::size_t span, std::size_t cell, const YearValues& year)>& finished,
                 std::size_t bandBytes, std::size_t rowsPerBand, const std::function<void(const Band& band)>& bandDone,
                 RowBand within) {
    if (slabDays == 0) throw std::invalid_argument("StreamedYears: a slab of no days");
    if (rowsPerBand == 0) throw std::invalid_argument("StreamedYears: a band of no rows");
    if (within.FirstRow + within.Rows > series.Rows) throw std::out_of_range("StreamedYears: rows off the grid");
    if (series.Cells() == 0 || within.Rows == 0) return;
    std::vector<std::vector<MonthsWithData>> witnesses;
    for (const YearSpan years : spans)
        witnesses.push_back(rules.PolarNight ? WitnessMonths(series, years, slabDays, bandBytes)
                                             : std::vector<MonthsWithData>{});
    BandWork work;
    const std::size_t end = within.FirstRow + within.Rows;
    for (std::size_t first = within.FirstRow; first < end; first += rowsPerBand) {
        const std::size_t rows = std::min(rowsPerBand, end - first);
        const Band band{first, rows, rows * series.Columns};
        for (std::size_t s = 0; s < spans.size(); ++s)
            BandYears(
                series, spans[s], rules, slabDays, threads, yearStarted,
                [&](std::size_t cell, const YearValues& year) { finished(s, cell, year); }, band, witnesses[s], work);
        if (bandDone) bandDone(band);
    }
}

// The same over one span.
void StreamBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays, int threads,
                 const std::function<void(std::int32_t year)>& yearStarted,
                 const std::function<void(std::size_t cell, const YearValues& year)>& finished, std::size_t bandBytes,
                 std::size_t rowsPerBand, const std::function<void(const Band& band)>& bandDone, RowBand within) {
    StreamBands(
        series, std::span<const YearSpan>(&years, 1), rules, slabDays, threads, yearStarted,
        [&](std::size_t, std::size_t cell, const YearValues& year) { finished(cell, year); }, bandBytes, rowsPerBand,
        bandDone, within);
}

}  // namespace

std::size_t RowsPerBand(const DaySlabs& series, const ClimateRules& rules, std::size_t slabDays, std::size_t bandBytes,
                        std::size_t moreBytesPerCell) {
    if (series.Rows == 0 || series.Columns == 0) return 1;
    return std::clamp<std::size_t>(bandBytes / (BandCellBytes(rules, slabDays, moreBytesPerCell) * series.Columns), 1,
                                   series.Rows);
}

void StreamedYears(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays, int threads,
                   const std::function<void(std::int32_t year)>& yearStarted,
                   const std::function<void(std::size_t cell, const YearValues& year)>& finished,
                   std::size_t bandBytes) {
    StreamBands(series, years, rules, slabDays, threads, yearStarted, finished, bandBytes,
                RowsPerBand(series, rules, slabDays, bandBytes), {}, RowBand{0, series.Rows});
}

void StreamedYearBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                       int threads, const std::function<void(std::int32_t year)>& yearStarted,
                       const std::function<void(std::size_t cell, const YearValues& year)>& finished, RowBand within,
                       std::size_t rowsPerBand, std::size_t bandBytes,
                       const std::function<void(RowBand band)>& bandDone) {
    StreamBands(
        series, years, rules, slabDays, threads, yearStarted, finished, bandBytes, rowsPerBand,
        [&](const Band& done) {
            if (bandDone) bandDone(RowBand{done.FirstRow, done.Rows});
        },
        within);
}

void StreamedSpanBands(const DaySlabs& series, std::span<const YearSpan> spans, const ClimateRules& rules,
                       std::size_t slabDays, int threads, const std::function<void(std::int32_t year)>& yearStarted,
                       const std::function<void(std::size_t span, std::size_t cell, const YearValues& year)>& finished,
                       std::size_t rowsPerBand,
                       const std::function<void(std::size_t firstRow, std::size_t rows)>& bandDone,
                       std::size_t bandBytes) {
    StreamBands(
        series, spans, rules, slabDays, threads, yearStarted, finished, bandBytes,
        std::max<std::size_t>(rowsPerBand, 1), [&](const Band& band) { bandDone(band.FirstRow, band.Rows); },
        RowBand{0, series.Rows});
}

void StreamedNormalBands(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays,
                         int threads, const std::function<void(std::int32_t year)>& yearStarted, std::size_t bandBytes,
                         const NormalBand& band) {
    const std::size_t rowsPerBand = RowsPerBand(series, rules, slabDays, bandBytes, kNormalBytesPerCell);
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
        bandBytes, rowsPerBand,
        [&](const Band& done) {
            normals.assign(done.Cells, Normals{});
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
