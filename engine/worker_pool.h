// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Independent work split over threads kept for many calls: RunInParts
// (engine/parts.h) starts its threads anew each call, some 0.6 ms for 15 of
// them, which a streamed analysis calling it for every slab of every band
// paid hundreds of times over.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace cie {

class WorkerPool {
public:
    // `parts` (at least 1) parts a call: part 0 on the calling thread, the
    // others on threads of the pool's own.
    explicit WorkerPool(int parts);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Parts() const { return static_cast<int>(threads_.size()) + 1; }
    // Calls work(part) for part 0..Parts() - 1, each once, and returns when
    // all are done; the first exception of a part is rethrown then. Callers
    // on several threads take turns.
    void Run(const std::function<void(int part)>& work);

private:
    void Serve(int part);

    std::vector<std::thread> threads_;
    std::mutex turn_;  // one Run at a time
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(int)>* work_ = nullptr;
    std::uint64_t round_ = 0;
    int running_ = 0;
    bool stop_ = false;
    std::exception_ptr error_;
};

}  // namespace cie
