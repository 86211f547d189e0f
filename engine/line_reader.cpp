// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace cie {

PlatformError LineTooLong(const std::string& path) {
    return PlatformError("Line longer than " + std::to_string(kMaxLineBytes) + " bytes in " + path);
}

YearFileHandle::YearFileHandle(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
}

YearFileHandle::~YearFileHandle() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t YearFileHandle::Read(char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, into, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno != EINTR) return 0;
    }
}

}  // namespace cie
