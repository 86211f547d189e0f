// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/standard_descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace cie {

bool OpenClosedStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number: `fd` itself, as those below it are open.
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null < 0) return false;
        if (null != fd) {
            const bool moved = ::dup2(null, fd) == fd;
            ::close(null);
            if (!moved) return false;
        }
    }
    return true;
}

}  // namespace cie
