// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Independent work split over threads: part 0 on the calling thread, the
// others on threads of their own, all joined before it returns (the first
// exception of a part is rethrown then).
#include <algorithm>
#include <future>
#include <thread>
#include <vector>

namespace cie {

// One per processor.
inline int DefaultThreads() { return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u)); }

// Calls work(part) for part 0..parts - 1, each once.
template <typename Work>
void RunInParts(int parts, Work&& work) {
    std::vector<std::future<void>> running;
    for (int part = 1; part < parts; ++part) running.push_back(std::async(std::launch::async, work, part));
    work(0);
    for (std::future<void>& r : running) r.get();
}

}  // namespace cie
