// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the years of a span ahead, on a few threads, for the runs that ask
// for every year in order: each thread reads into a reader of its own, and
// the years are handed out in order, so a run adds them exactly as it would
// reading them one after the other.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/dose_source.h"
#include "engine/year_source.h"

namespace cie {

class YearPrefetch {
public:
    // Will read firstYear..lastYear from `source` with up to `ahead` reads
    // running at once (at least 1).
    YearPrefetch(DoseSource source, std::int32_t firstYear, std::int32_t lastYear, int ahead);
    // Waits for the reads still running.
    ~YearPrefetch();
    YearPrefetch(const YearPrefetch&) = delete;
    YearPrefetch& operator=(const YearPrefetch&) = delete;

    // The grid of `year`, which must be the year after the one asked for
    // last (the first year first); valid until the next call. Errors of the
    // reading (FloatingPointOverflow) come out here, at their year.
    const YearGridArray& Year(std::int32_t year);

    // A source for the runs; `started` (if any) sees each year on the
    // calling thread before its grid is handed out. The prefetch must
    // outlive the source.
    YearGridSource Source(const YearStarted& started = {});

private:
    void Launch(std::int32_t year);

    DoseSource source_;
    std::int32_t firstYear_, lastYear_;
    std::int32_t nextLaunch_;
    std::int32_t nextAsked_;
    // One more reader than reads ahead: the one whose grid was handed out last.
    std::vector<std::unique_ptr<YearReader>> readers_;
    std::vector<std::future<void>> reads_;  // by the same slot as readers_
};

// The number of reads ahead for a run on this machine: the processors, at most 4.
int DefaultReadsAhead();

}  // namespace cie
