// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/year_prefetch.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "engine/year_file.h"

namespace cie {

namespace {

// Reads a span of years ahead on asynchronous tasks and hands the grids out in order. Readers and
// futures form a ring indexed by year, one slot longer than the reads ahead; the constructor
// launches the first reads, and each Year call launches one more before waiting for its own. With
// 2 reads ahead from 1958 there are 3 slots, so asking for 1959 launches 1961 into the slot of
// 1958.
std::size_t Slot(std::int32_t year, std::int32_t firstYear, std::size_t slots) {
    return static_cast<std::size_t>(std::int64_t{year} - firstYear) % slots;
}

}  // namespace

// hardware_concurrency may return 0 when the number is unknown; the clamp makes that 1.
int DefaultReadsAhead() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

YearPrefetch::YearPrefetch(DoseSource source, std::int32_t firstYear, std::int32_t lastYear, int ahead)
    : source_(std::move(source)),
      firstYear_(firstYear),
      lastYear_(lastYear),
      nextLaunch_(firstYear),
      nextAsked_(firstYear) {
    const auto slots = static_cast<std::size_t>(std::max(ahead, 1)) + 1;
    for (std::size_t i = 0; i < slots; ++i) readers_.push_back(std::make_unique<YearReader>(source_));
    reads_.resize(slots);
    for (int i = 0; i < std::max(ahead, 1) && nextLaunch_ <= lastYear_; ++i) Launch(nextLaunch_++);
}

YearPrefetch::~YearPrefetch() {
    // A slot never launched, or already emptied by get(), has no valid future to wait on.
    for (std::future<void>& read : reads_)
        if (read.valid()) read.wait();
}

void YearPrefetch::Launch(std::int32_t year) {
    YearReader& reader = *readers_[Slot(year, firstYear_, readers_.size())];
    reads_[Slot(year, firstYear_, readers_.size())] =
        std::async(std::launch::async, [&reader, year] { ReadYearFile(reader, year, [](int) {}); });
}

const YearGridArray& YearPrefetch::Year(std::int32_t year) {
    if (year != nextAsked_ || year > lastYear_) throw std::logic_error("YearPrefetch: years are asked for in order");
    ++nextAsked_;
    // The slot of the year before is free now: its grid is no longer in use.
    if (nextLaunch_ <= lastYear_) Launch(nextLaunch_++);
    const std::size_t slot = Slot(year, firstYear_, readers_.size());
    // Rethrows an error of the read and empties the future, so the slot can be launched again.
    reads_[slot].get();
    return readers_[slot]->Grid();
}

YearGridSource YearPrefetch::Source(const YearStarted& started) {
    return [this, started](std::int32_t year) -> const YearGridArray& {
        if (started) started(year);
        return Year(year);
    };
}

}  // namespace cie
