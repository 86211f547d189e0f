// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/writeback.h"

#include <fcntl.h>
#include <unistd.h>

namespace cie {

// Asks the kernel to start writing out a file's changed pages; offset 0 with length 0 covers the
// whole file.
void StartWriteback(const std::string& path) noexcept {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    ::close(fd);
}

}  // namespace cie
