// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/read_only_file.h"

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace cie {

// Reads regular files, in pieces or whole. The constructor sets fd_ only after its checks pass, so
// IsOpen tells success; Read notes an error in failed_, which ReadWholeFile looks at after its
// loop to tell an error from the end.
ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct stat info {};
    const int flags = ::fcntl(fd, F_GETFL);
    // Checks the open descriptor, not the path, so a name replaced meanwhile makes no difference.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

ReadOnlyFile::~ReadOnlyFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadOnlyFile::Read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) {
            failed_ = true;
            return 0;
        }
    }
}

WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    ReadOnlyFile file(path);
    if (!file.IsOpen()) return {};
    std::string text;
    char chunk[64 * 1024];
    while (const std::size_t n = file.Read(chunk, sizeof chunk)) {
        text.append(chunk, n);
        // Exactly maxBytes still passes; beyond it, at most one chunk too much was read.
        if (text.size() > maxBytes) return {std::nullopt, true};
    }
    if (file.Failed()) return {};
    return {std::move(text), false};
}

}  // namespace cie
