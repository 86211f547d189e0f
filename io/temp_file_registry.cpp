// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/temp_file_registry.h"

#include <unistd.h>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

namespace cie {

namespace {

enum SlotState : int { kFree, kFilling, kLive };

struct Slot {
    std::atomic<int> state{kFree};
    int fd = -1;          // a grown file's descriptor, -1 for a temporary file
    off_t oldLength = 0;  // a grown file's length before it grew
    char path[PATH_MAX];  // a temporary file's path
};

// A process writes one file at a time; a few slots leave room for nesting.
constexpr int kSlots = 8;
Slot registry[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots' states");

extern "C" void RemoveTempFilesAndReraise(int signal) {
    for (Slot& slot : registry) {
        if (slot.state.load() != kLive) continue;
        if (slot.fd >= 0) {
            if (::ftruncate(slot.fd, slot.oldLength) != 0) continue;  // nothing more a handler can do
        } else {
            ::unlink(slot.path);
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A free slot, marked as being filled; nullptr when all are taken.
Slot* TakeSlot() {
    for (Slot& slot : registry) {
        int expected = kFree;
        if (slot.state.compare_exchange_strong(expected, kFilling)) return &slot;
    }
    return nullptr;
}

}  // namespace

bool RegisterTempFile(const std::string& path) {
    if (path.size() >= PATH_MAX) return false;
    Slot* slot = TakeSlot();
    if (slot == nullptr) return false;
    slot->fd = -1;
    std::memcpy(slot->path, path.c_str(), path.size() + 1);
    slot->state.store(kLive);
    return true;
}

void ForgetTempFile(const std::string& path) {
    for (Slot& slot : registry) {
        if (slot.state.load() == kLive && slot.fd < 0 && path == slot.path) {
            slot.state.store(kFree);
            return;
        }
    }
}

bool RegisterGrownFile(int fd, off_t oldLength) {
    Slot* slot = TakeSlot();
    if (slot == nullptr) return false;
    slot->fd = fd;
    slot->oldLength = oldLength;
    slot->state.store(kLive);
    return true;
}

void ForgetGrownFile(int fd) {
    for (Slot& slot : registry) {
        if (slot.state.load() == kLive && slot.fd == fd) {
            slot.state.store(kFree);
            return;
        }
    }
}

void InstallTempFileCleanup() {
    struct sigaction action {};
    action.sa_handler = RemoveTempFilesAndReraise;
    // The three are held back while the handler runs, so it runs once.
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored at start (nohup, a background job) stays ignored.
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace cie
