// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a piece of a test with an ordinary user's rights. Root may write into
// any folder, which would hide what a folder without write permission does,
// and the build machines run the tests as root.
#include <unistd.h>

#include <string>

#include "support/child_process.h"

namespace cie::test {

inline constexpr unsigned kNobody = 65534;

// Runs `body` in a child process, as user and group 65534 when started as
// root, and gives the text it returns; "<failed: ...>" when the child could
// not drop its rights or did not finish.
template <typename Body>
std::string AsUnprivilegedUser(Body&& body) {
    return InChildProcess([] { return ::geteuid() != 0 || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0); },
                          static_cast<Body&&>(body));
}

}  // namespace cie::test
