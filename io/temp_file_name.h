// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the temporary files written beside a replaced file:
// ".NAME.cie-HOST-PID-N.tmp", hidden, and telling which process of which
// system wrote them, so that one left by a process that no longer runs can
// be recognised. HOST tells this system apart from another host sharing the
// folder and from a container with a PID namespace of its own: a process id
// means something only where it was given.
#include <sys/types.h>

#include <string>
#include <string_view>

namespace cie {

// This system's HOST part: the host name, the kernel's boot id (its first
// eight hex digits) and the PID namespace, as "NAME_BOOT_PIDNS"; a part
// that cannot be read is "0". Only [A-Za-z0-9._] appear in it.
std::string ThisHostTag();

// The temporary name for file name `name` (no folder), written on `host`
// (ThisHostTag) by process `pid`, try `attempt`; the copy of `name` in it
// is cut so that the whole stays within `nameMax` bytes.
std::string TempFileName(const std::string& name, std::string_view host, pid_t pid, unsigned attempt,
                         std::size_t nameMax);

// The process id in a temporary name made by TempFileName on `host`; 0 for
// any other name, a name of another host's included.
pid_t TempFileOwner(const std::string& fileName, std::string_view host);

// Removes from `folder` every temporary file (or temporary folder with its
// files) of this host whose process no longer runs. Failures are ignored:
// an orphan that cannot be removed does no harm.
void RemoveOrphanTempFiles(const std::string& folder);

}  // namespace cie
