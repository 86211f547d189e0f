// SPDX-License-Identifier: GPL-3.0-or-later
// The CF grid reader on a grid of any size: each cell's mean dose by calendar
// month (over all days of that month in every year, missing days left out,
// the figure `cdo ymonmean` gives), read a slab of days at a time.
//
//   build/cf_month_means [--slab DAYS] FILE OUT
//     writes OUT: raw float32, [month 1..12][latIndex][lonIndex] of the
//     ascending grid (the (time, lat, lon) order of a CF file), NaN where a
//     month has no valid day; prints the grid, the slab and the times on
//     stdout. DAYS by default: as many as make 4 MiB of doses, at least one.
//   build/cf_month_means --cell LATINDEX LONINDEX FILE
//     reads one cell's days (ReadCell) and prints its 12 month means.
//
// Memory, whatever the number of days, for N days a slab, C cells and a
// file of T days a chunk (T = 1 unchunked), with time its first dimension:
//   N x C x 4 B      the slab
//   min(N, T) x C x 4 B  the reader's block (x 3 for values stored wider than a float)
//   12 x C x 12 B    the accumulators (a double sum and a 32-bit count a month)
// plus, for compressed chunks, netcdf-c's chunk cache (16 MiB by default), and
// the program. A 1440 x 720 grid, one day a slab: 4 + 4 + 149 MB.
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "io/netcdf/cf_grid_source.h"

namespace {

using namespace cie;
using Clock = std::chrono::steady_clock;

constexpr int kMonths = 12;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

bool ParseCount(std::string_view text, std::size_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

int Usage() {
    std::fputs(
        "usage: cf_month_means [--slab DAYS] FILE OUT\n"
        "       cf_month_means --cell LATINDEX LONINDEX FILE\n",
        stderr);
    return 2;
}

struct MonthSums {
    std::vector<double> Sum;           // [month][cell], kJ/m2
    std::vector<std::uint32_t> Count;  // [month][cell], valid days
};

// Adds `days` days of the slab (laid out [day][lonIndex][latIndex]) to the
// sums of their months, a block of cells at a time over all the days, so
// that the block's sums stay in cache from day to day (each sum still takes
// its days in order). A missing dose is 0, so adding it changes no sum: the
// inner loop has no branch and vectorises.
void Accumulate(std::span<const float> slab, std::span<const CfDate> days, std::size_t cells, MonthSums& sums) {
    constexpr std::size_t kBlock = 2048;  // 24 KiB of sums and counts
    for (std::size_t c0 = 0; c0 < cells; c0 += kBlock) {
        const std::size_t n = std::min(kBlock, cells - c0);
        for (std::size_t d = 0; d < days.size(); ++d) {
            const std::size_t month = static_cast<std::size_t>(days[d].Month - 1);
            const float* dose = slab.data() + d * cells + c0;
            double* sum = sums.Sum.data() + month * cells + c0;
            std::uint32_t* count = sums.Count.data() + month * cells + c0;
            for (std::size_t c = 0; c < n; ++c) {
                sum[c] += static_cast<double>(dose[c]);
                count[c] += dose[c] > 0.0f ? 1u : 0u;
            }
        }
    }
}

// The means in (month, lat, lon) order; false with errno's text when OUT
// could not be written (and then no OUT is left behind).
bool WriteMeans(const std::string& path, const MonthSums& sums, std::size_t nLat, std::size_t nLon,
                std::string& error) {
    const std::size_t cells = nLat * nLon;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    // A month at a time, its means taken in the sums' order (latitude
    // fastest) and turned into rows of longitudes.
    std::vector<float> month(cells);
    bool ok = true;
    for (std::size_t m = 0; m < kMonths && ok; ++m) {
        const double* sum = sums.Sum.data() + m * cells;
        const std::uint32_t* count = sums.Count.data() + m * cells;
        for (std::size_t j = 0; j < nLon; ++j)
            for (std::size_t i = 0; i < nLat; ++i) {
                const std::size_t at = j * nLat + i;
                month[i * nLon + j] = count[at] ? static_cast<float>(sum[at] / static_cast<double>(count[at]))
                                                : std::numeric_limits<float>::quiet_NaN();
            }
        ok = std::fwrite(month.data(), sizeof(float), cells, file) == cells;
    }
    if (!ok) error = std::strerror(errno);
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) std::remove(path.c_str());
    return ok;
}

int MonthMeans(const std::string& input, const std::string& output, std::size_t slabDays) {
    const Clock::time_point start = Clock::now();
    const CfGridSource source = CfGridSource::Open({input});
    const double openSeconds = Seconds(start, Clock::now());
    const CfSourceDescription& d = source.Description();
    const std::size_t nLat = d.Grid.Latitudes.size(), nLon = d.Grid.Longitudes.size();
    const std::size_t cells = d.Grid.Cells();
    const std::size_t days = d.Days.size();
    // By default as many days as make 4 MiB of doses, at least one: the
    // slab stays in the last-level cache from its read to its sums.
    if (slabDays == 0) slabDays = std::max<std::size_t>(1, (std::size_t{4} << 20) / (cells * sizeof(float)));

    MonthSums sums{std::vector<double>(kMonths * cells, 0.0), std::vector<std::uint32_t>(kMonths * cells, 0u)};
    std::vector<float> slab(slabDays * cells);
    double readSeconds = 0.0, sumSeconds = 0.0;
    for (std::size_t first = 0; first < days; first += slabDays) {
        const std::size_t count = std::min(slabDays, days - first);
        const std::span<float> part(slab.data(), count * cells);
        const Clock::time_point readStart = Clock::now();
        source.ReadDays(first, count, part);
        const Clock::time_point sumStart = Clock::now();
        Accumulate(part, std::span<const CfDate>(d.Days).subspan(first, count), cells, sums);
        readSeconds += Seconds(readStart, sumStart);
        sumSeconds += Seconds(sumStart, Clock::now());
    }
    const Clock::time_point writeStart = Clock::now();
    std::string error;
    if (!WriteMeans(output, sums, nLat, nLon, error)) {
        std::fprintf(stderr, "cf_month_means: %s: unable to write: %s\n", output.c_str(), error.c_str());
        return 1;
    }
    std::printf("grid %zu x %zu (lat x lon), %zu days %s..%s, slab %zu days; opened in %.3f s\n", nLat, nLon, days,
                FormatCfDate(d.Days.front()).c_str(), FormatCfDate(d.Days.back()).c_str(), slabDays, openSeconds);
    const Clock::time_point end = Clock::now();
    std::printf("ReadDays %.3f s, sums %.3f s, writing %.3f s, total %.3f s\n", readSeconds, sumSeconds,
                Seconds(writeStart, end), Seconds(start, end));
    return 0;
}

int CellMeans(const std::string& input, std::size_t latIndex, std::size_t lonIndex) {
    const Clock::time_point start = Clock::now();
    const CfGridSource source = CfGridSource::Open({input});
    const CfSourceDescription& d = source.Description();
    const std::size_t days = d.Days.size();
    std::vector<float> doses(days);
    const Clock::time_point readStart = Clock::now();
    source.ReadCell(latIndex, lonIndex, 0, days, doses);
    const double readSeconds = Seconds(readStart, Clock::now());
    double sum[kMonths]{};
    unsigned count[kMonths]{};
    for (std::size_t k = 0; k < days; ++k) {
        const std::size_t month = static_cast<std::size_t>(d.Days[k].Month - 1);
        sum[month] += static_cast<double>(doses[k]);
        count[month] += doses[k] > 0.0f ? 1u : 0u;
    }
    std::printf("cell lat %.3f lon %.3f, %zu days\n", d.Grid.Latitudes.at(latIndex), d.Grid.Longitudes.at(lonIndex),
                days);
    for (int m = 0; m < kMonths; ++m) {
        if (count[m])
            std::printf("month %d %.6f %u\n", m + 1, sum[m] / static_cast<double>(count[m]), count[m]);
        else
            std::printf("month %d nan 0\n", m + 1);
    }
    std::printf("ReadCell %.3f s, total %.3f s\n", readSeconds, Seconds(start, Clock::now()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "--cell") {
            std::size_t lat = 0, lon = 0;
            if (args.size() != 4 || !ParseCount(args[1], lat) || !ParseCount(args[2], lon)) return Usage();
            return CellMeans(std::string(args[3]), lat, lon);
        }
        std::size_t slab = 0, k = 0;
        if (!args.empty() && args[0] == "--slab") {
            if (args.size() < 2 || !ParseCount(args[1], slab) || slab == 0) return Usage();
            k = 2;
        }
        if (args.size() != k + 2) return Usage();
        return MonthMeans(std::string(args[k]), std::string(args[k + 1]), slab);
    } catch (const std::exception& e) {
        // CfSourceError names the file; out_of_range is a cell beyond the grid.
        std::fprintf(stderr, "cf_month_means: %s\n", e.what());
        return 1;
    }
}
