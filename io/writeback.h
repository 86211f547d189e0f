// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file's written pages sent on to the disk while the writer goes on: the
// fsync of its commit then waits for what is left, not for the whole file
// (some 0.4 s for a 378 MB climatology written in bands).
#include <string>

namespace cie {

// Starts the write-back of what `path` holds so far and returns without
// waiting. Speed only: a file that cannot be opened, or a system without
// the call, is left as it is; the commit's fsync still reports any error.
void StartWriteback(const std::string& path) noexcept;

}  // namespace cie
