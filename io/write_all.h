// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a whole buffer to a file descriptor, whatever signals interrupt it.
#include <sys/types.h>

#include <string_view>

namespace cie {

// Writes all of `bytes` to `fd`, retrying after EINTR and short writes.
// Gives 0, or the errno of the write that failed (ENOSPC for a write that
// took nothing); what was written before a failure stays written.
int WriteAll(int fd, std::string_view bytes);

// The same at file offset `at` (pwrite), leaving the file position alone.
int WriteAllAt(int fd, std::string_view bytes, off_t at);

}  // namespace cie
