// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace cie {

namespace {

// `write` is a call that writes at most `size` bytes from `data` after
// `done` bytes already written, as ::write or ::pwrite does.
template <typename Write>
int WriteLoop(std::string_view bytes, Write&& write) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(bytes.data() + done, bytes.size() - done, done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int WriteAll(int fd, std::string_view bytes) {
    return WriteLoop(bytes, [fd](const char* data, std::size_t size, std::size_t) { return ::write(fd, data, size); });
}

int WriteAllAt(int fd, std::string_view bytes, off_t at) {
    return WriteLoop(bytes, [fd, at](const char* data, std::size_t size, std::size_t done) {
        return ::pwrite(fd, data, size, at + static_cast<off_t>(done));
    });
}

}  // namespace cie
