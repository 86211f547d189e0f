// SPDX-License-Identifier: GPL-3.0-or-later
// The pool runs each part once a call, call after call on the same threads,
// passes on a part's exception after all parts are done, and lets callers
// on several threads take turns.
#include "engine/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace cie::test {
namespace {

// Observes WorkerPool from inside the parts it runs: the callbacks given to Run record run counts,
// thread ids, completions and how many parts overlap, and the tests compare these records after
// Run has returned.
TEST(WorkerPool, EachPartOnceACallOnThreadsKeptBetweenCalls) {
    for (const int parts : {1, 4}) {
        SCOPED_TRACE(parts);
        WorkerPool pool(parts);
        ASSERT_EQ(pool.Parts(), parts);
        std::set<std::thread::id> threads;
        for (int call = 0; call < 200; ++call) {
            // Each part writes just the element with its own index, so the callbacks need no lock,
            // and the vectors are read after Run has returned.
            std::vector<int> runs(static_cast<std::size_t>(parts), 0);
            std::vector<std::thread::id> ids(static_cast<std::size_t>(parts));
            pool.Run([&](int part) {
                ++runs[static_cast<std::size_t>(part)];
                ids[static_cast<std::size_t>(part)] = std::this_thread::get_id();
            });
            ASSERT_EQ(runs, std::vector<int>(static_cast<std::size_t>(parts), 1)) << "call " << call;
            EXPECT_EQ(ids[0], std::this_thread::get_id()) << "part 0 runs on the caller";
            threads.insert(ids.begin(), ids.end());
        }
        // With 4 parts, 200 calls insert 800 ids, yet the set must end with 4. A pool that started
        // new threads for a call could show more.
        EXPECT_EQ(threads.size(), static_cast<std::size_t>(parts)) << "the same threads every call";
    }
}

TEST(WorkerPool, APartsExceptionComesBackOnceAllAreDone) {
    WorkerPool pool(4);
    // Part 0 throws on the calling thread and part 2 on a pool thread, so both ways back to the
    // caller are covered.
    for (const int thrower : {0, 2}) {
        SCOPED_TRACE(thrower);
        std::atomic<int> done{0};
        EXPECT_THROW(pool.Run([&](int part) {
            if (part == thrower) throw std::runtime_error("part failed");
            // The pause makes an early return visible: Run would then come back while done is
            // still below 3.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            ++done;
        }),
                     std::runtime_error);
        EXPECT_EQ(done.load(), 3) << "the other parts finished before Run returned";
    }
    int after = 0;
    pool.Run([&](int part) {
        if (part == 0) after = 1;
    });
    EXPECT_EQ(after, 1) << "the pool still runs after a failure";
}

TEST(WorkerPool, CallersOnSeveralThreadsTakeTurns) {
    WorkerPool pool(3);
    std::atomic<int> inside{0}, most{0}, total{0};
    const auto call = [&] {
        for (int k = 0; k < 100; ++k)
            pool.Run([&](int) {
                const int now = ++inside;
                int seen = most.load();
                // A failed exchange reloads seen, so the loop ends once this count is stored or
                // another thread has stored one at least as high.
                while (now > seen && !most.compare_exchange_weak(seen, now)) {}
                ++total;
                --inside;
            });
    };
    // The explicit launch policy matters: a deferred call would not start until get, and the two
    // callers would never compete.
    std::future<void> other = std::async(std::launch::async, call);
    call();
    other.get();
    EXPECT_EQ(total.load(), 2 * 100 * 3);
    // Two calls running at the same time could bring up to 6 parts inside.
    EXPECT_LE(most.load(), 3) << "no more parts at once than one call has";
}

}  // namespace
}  // namespace cie::test
