// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small file system that fills up: a tmpfs of a few kilobytes, mounted in
// a child process with a mount namespace of its own, so the mount ends with
// the child whatever happens to the test.
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstddef>
#include <string>

#include "support/child_process.h"

namespace cie::test {

// Mounting needs root; CI runs the tests as root, and tests/CMakeLists.txt
// registers the full-disk tests only in a tree configured as root.
inline bool CanMountSmallDisk() { return ::geteuid() == 0; }

// Runs `body()` in a child process in which the existing folder `folder`
// is a tmpfs of `bytes` bytes (root's, mode 0755) and gives its text;
// "<failed: ...>" when it could not be mounted.
template <typename Body>
std::string OnSmallDisk(const std::string& folder, std::size_t bytes, Body&& body) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    return InChildProcess(
        [&] {
            return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        },
        static_cast<Body&&>(body));
}

}  // namespace cie::test
