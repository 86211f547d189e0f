// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/worker_pool.h"

#include <algorithm>

namespace cie {

// Runs one callable on a fixed set of threads, a round at a time. Run publishes the work pointer
// and a new round number under mutex_ and takes part 0 itself; Serve threads wake on the changed
// number, run their part and count running_ down, and the last one wakes Run. A part count below 1
// is taken as 1, which leaves no threads and only part 0.
WorkerPool::WorkerPool(int parts) {
    for (int part = 1; part < std::max(parts, 1); ++part) threads_.emplace_back([this, part] { Serve(part); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::Serve(int part) {
    std::uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        {
            std::unique_lock lock(mutex_);
            // Comparing numbers rather than waiting for a bare signal covers spurious wakeups and
            // a notify sent before this thread waited.
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
            work = work_;
        }
        std::exception_ptr error;
        // An exception leaving a thread's function would end the program, so it is carried to Run
        // instead.
        try {
            (*work)(part);
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(mutex_);
        if (error && !error_) error_ = error;
        if (--running_ == 0) done_.notify_one();
    }
}

void WorkerPool::Run(const std::function<void(int part)>& work) {
    std::lock_guard turn(turn_);
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        running_ = static_cast<int>(threads_.size());
        error_ = nullptr;
        ++round_;
    }
    wake_.notify_all();
    std::exception_ptr mine;
    try {
        work(0);
    } catch (...) {
        mine = std::current_exception();
    }
    std::exception_ptr theirs;
    {
        std::unique_lock lock(mutex_);
        // Waits even when part 0 threw, because the other parts still call through a pointer to
        // the caller's object.
        done_.wait(lock, [&] { return running_ == 0; });
        theirs = error_;
        work_ = nullptr;
    }
    if (mine) std::rethrow_exception(mine);
    if (theirs) std::rethrow_exception(theirs);
}

}  // namespace cie
