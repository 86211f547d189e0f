// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the temporary files written beside a replaced file:
// ".NAME.cie-PID-N.tmp", hidden, and telling which process wrote them, so
// that one left by a process that no longer runs can be recognised.
#include <sys/types.h>
#include <string>

namespace cie {

// The temporary name for file name `name` (no folder), process `pid`, try
// `attempt`; the copy of `name` in it is cut so that the whole stays within
// `nameMax` bytes.
std::string TempFileName(const std::string& name, pid_t pid, unsigned attempt, std::size_t nameMax);

// The process id in a temporary name made by TempFileName; 0 for any other name.
pid_t TempFileOwner(const std::string& fileName);

// Removes from `folder` every temporary file whose process no longer runs.
// Failures are ignored: an orphan that cannot be removed does no harm.
void RemoveOrphanTempFiles(const std::string& folder);

}  // namespace cie
