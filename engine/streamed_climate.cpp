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

// Calls perDay(date, doses) for each day of [first, last), read `slabDays` at a time.
template <typename PerDay>
void ForEachDay(const DaySlabs& series, std::pair<std::size_t, std::size_t> days, std::size_t slabDays,
                PerDay&& perDay) {
    std::vector<float> slab(slabDays * series.Cells);
    for (std::size_t start = days.first; start < days.second; start += slabDays) {
        const std::size_t count = std::min(slabDays, days.second - start);
        series.Read(start, count, std::span<float>(slab.data(), count * series.Cells));
        for (std::size_t i = 0; i < count; ++i) perDay(series.Days[start + i], slab.data() + i * series.Cells);
    }
}

bool AnyDose(const float* doses, std::size_t cells) {
    for (std::size_t c = 0; c < cells; ++c)
        if (doses[c] > 0.0f) return true;
    return false;
}

// The first pass: each cell's polar night of each month ([month - 1][cell]),
// from the span's day totals as GridClimate gathers them.
std::vector<std::uint32_t> PolarNightOf(const DaySlabs& series, YearSpan years, const ClimateRules& rules,
                                        std::size_t slabDays) {
    const std::size_t cells = series.Cells;
    std::vector<std::uint32_t> night(cells * kMonths, 0);
    if (!rules.PolarNight) return night;
    DayTotals totals(cells);
    std::int32_t year = years.First;
    MonthsWithData data;
    const auto witness = [&] {
        for (int m = 1; m <= kMonths; ++m)
            if (data[m]) totals.AddWitness(m);
        data = {};
    };
    ForEachDay(series, DaysWithin(series.Days, years), slabDays, [&](const CfDate& date, const float* doses) {
        if (date.Year != year) {
            witness();
            year = date.Year;
        }
        totals.AddDay(date.Month, date.Day, doses);
        data.Month[date.Month - 1] = data.Month[date.Month - 1] || AnyDose(doses, cells);
    });
    witness();
    for (int m = 1; m <= kMonths; ++m)
        for (std::size_t c = 0; c < cells; ++c)
            night[static_cast<std::size_t>(m - 1) * cells + c] = totals.PolarNight(c, m, rules);
    return night;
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

}  // namespace

void ForEachDayOf(const DaySlabs& series, YearSpan years, std::size_t slabDays,
                  const std::function<void(const CfDate& date, const float* doses)>& perDay) {
    ForEachDay(series, DaysWithin(series.Days, years), slabDays, perDay);
}

DaySlabs SlabsOf(const CfGridSource& source) {
    const CfSourceDescription& d = source.Description();
    return {d.Grid.Cells(), d.Calendar, d.Days, [&source](std::size_t first, std::size_t count, std::span<float> out) {
                source.ReadDays(first, count, out);
            }};
}

void StreamedYears(const DaySlabs& series, YearSpan years, const ClimateRules& rules, std::size_t slabDays, int threads,
                   const std::function<void(std::int32_t year)>& yearStarted,
                   const std::function<void(std::size_t cell, const YearValues& year)>& finished) {
    if (slabDays == 0) throw std::invalid_argument("StreamedYears: a slab of no days");
    const std::size_t cells = series.Cells;
    const std::vector<std::uint32_t> night = PolarNightOf(series, years, rules, slabDays);
    YearTallies t;
    const int parts = std::max(threads, 1);
    const auto finish = [&](std::int32_t year) {
        MonthArray<int> monthDays;
        for (int m = 1; m <= kMonths; ++m) monthDays[m] = CfDaysInMonth(series.Calendar, year, m);
        RunInParts(parts, [&](int part) {
            for (auto c = static_cast<std::size_t>(part); c < cells; c += static_cast<std::size_t>(parts)) {
                YearValues y;
                y.Year = year;
                for (int m = 1; m <= kMonths; ++m) {
                    const std::size_t at = static_cast<std::size_t>(m - 1) * cells + c;
                    const MonthTally tally{t.Sum[at], t.Min[at], t.Max[at], t.NoValue[at]};
                    y.Month[m] = FinishMonth(tally, t.Data[m] ? night[at] : 0, monthDays[m], rules);
                }
                FinishYear(y, monthDays);
                finished(c, y);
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
    ForEachDay(series, DaysWithin(series.Days, years), slabDays, [&](const CfDate& date, const float* doses) {
        while (year < date.Year) {
            finish(year);
            start(++year);
        }
        const std::size_t base = static_cast<std::size_t>(date.Month - 1) * cells;
        AddDay(doses, cells, std::uint32_t{1} << (date.Day - 1), t.Sum.data() + base, t.Min.data() + base,
               t.Max.data() + base, t.NoValue.data() + base);
        t.Data.Month[date.Month - 1] = t.Data.Month[date.Month - 1] || AnyDose(doses, cells);
    });
    if (years.First <= years.Last) {
        finish(year);
        while (year < years.Last) {
            start(++year);
            finish(year);
        }
    }
}

std::vector<Normals> StreamedNormals(const DaySlabs& series, YearSpan years, const ClimateRules& rules,
                                     std::size_t slabDays, int threads,
                                     const std::function<void(std::int32_t year)>& yearStarted) {
    if (slabDays == 0) throw std::invalid_argument("StreamedNormals: a slab of no days");
    std::vector<NormalsTally> normals(series.Cells);
    StreamedYears(series, years, rules, slabDays, threads, yearStarted,
                  [&normals](std::size_t cell, const YearValues& y) { normals[cell].Add(y); });
    std::vector<Normals> result(series.Cells);
    const int spanYears = YearsInSpan(years.First, years.Last);
    for (std::size_t c = 0; c < series.Cells; ++c) result[c] = normals[c].Finish(spanYears, rules);
    return result;
}

}  // namespace cie
