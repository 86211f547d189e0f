// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The temporary files this process is writing, so that a signal that ends
// it (Ctrl-C, SIGTERM, SIGHUP) removes them instead of leaving them behind.
// The list is the one process-wide object of the core: a signal handler has
// no other way to reach it. Fixed slots, no allocation, so the handler only
// makes async-signal-safe calls.
#include <sys/types.h>

#include <string>

namespace cie {

// Records `path` as a live temporary file, or a temporary folder (removed
// after the files). False when the path is too long
// for a slot or every slot is taken: the file then has no signal clean-up.
bool RegisterTempFile(const std::string& path);
// Forgets `path` (committed or removed); nothing when it was not recorded.
void ForgetTempFile(const std::string& path);

// Records a file written in place after its old end: open as `fd`, to be
// cut back to `oldLength` bytes. False when every slot is taken.
bool RegisterGrownFile(int fd, off_t oldLength);
void ForgetGrownFile(int fd);

// Installs the handler for SIGINT, SIGTERM and SIGHUP: it unlinks every
// recorded temporary file, then removes every recorded temporary folder, and
// cuts every grown file back, then raises the signal again with its default
// action, so the process ends as it would have without the handler. Each
// program's main() calls this once.
void InstallTempFileCleanup();

}  // namespace cie
