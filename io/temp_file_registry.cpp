// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/temp_file_registry.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

namespace cie {

namespace {

enum SlotState : int { kFree, kFilling, kLive };

struct Slot {
    std::atomic<int> State{kFree};
    int Fd = -1;          // a grown file's descriptor, -1 for a temporary file
    off_t OldLength = 0;  // a grown file's length before it grew
    char Path[PATH_MAX];  // a temporary file's path
};

// A process writes one file at a time; a few slots leave room for nesting.
constexpr int kSlots = 8;
Slot registry[kSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots' states");

extern "C" void RemoveTempFilesAndReraise(int signal) {
    // The interrupted code may still read errno (the signal is re-raised once
    // this handler returns, and a caught one could be handled elsewhere): a
    // failed unlink or rmdir here must not change it.
    const int interruptedErrno = errno;
    for (Slot& slot : registry) {
        if (slot.State.load() != kLive) continue;
        if (slot.Fd >= 0) {
            if (::ftruncate(slot.Fd, slot.OldLength) != 0) continue;  // nothing more a handler can do
        } else {
            ::unlink(slot.Path);
        }
    }
    // A temporary folder once the files in it are gone.
    for (Slot& slot : registry)
        if (slot.State.load() == kLive && slot.Fd < 0) ::rmdir(slot.Path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    errno = interruptedErrno;
}

// A free slot, marked as being filled; nullptr when all are taken.
Slot* TakeSlot() {
    for (Slot& slot : registry) {
        int expected = kFree;
        if (slot.State.compare_exchange_strong(expected, kFilling)) return &slot;
    }
    return nullptr;
}

}  // namespace

bool RegisterTempFile(const std::string& path) {
    if (path.size() >= PATH_MAX) return false;
    Slot* slot = TakeSlot();
    if (slot == nullptr) return false;
    slot->Fd = -1;
    std::memcpy(slot->Path, path.c_str(), path.size() + 1);
    slot->State.store(kLive);
    return true;
}

void ForgetTempFile(const std::string& path) {
    for (Slot& slot : registry) {
        if (slot.State.load() == kLive && slot.Fd < 0 && path == slot.Path) {
            slot.State.store(kFree);
            return;
        }
    }
}

bool RegisterGrownFile(int fd, off_t oldLength) {
    Slot* slot = TakeSlot();
    if (slot == nullptr) return false;
    slot->Fd = fd;
    slot->OldLength = oldLength;
    slot->State.store(kLive);
    return true;
}

void ForgetGrownFile(int fd) {
    for (Slot& slot : registry) {
        if (slot.State.load() == kLive && slot.Fd == fd) {
            slot.State.store(kFree);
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
