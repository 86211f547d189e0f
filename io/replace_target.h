// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a path to be written names once its links are followed, checked
// before any work is done for it.
#include <sys/types.h>

#include <string>

namespace cie {

struct ReplaceTarget {
    int Error = 0;       // 0, or the errno that rules the path out
    std::string Path;    // the file written: the chosen path with its links
                         // followed (for a pipe or device: as chosen)
    std::string Folder;  // Path's folder ("." for a bare name)
    std::string Name;    // Path's file name
    bool Exists = false;
    bool Regular = false;  // an existing regular file (else a pipe, device or socket)
    mode_t Mode = 0;       // an existing file's permission bits
};

// Follows `path` through its links (one name after another, as the system
// does, at most 40: else ELOOP); a dangling link names the file to create,
// a link to a pipe or device is left to the system to follow.
// Then rules out, by Error: an empty path (ENOENT), a folder (EISDIR), an
// existing file that is read-only (EACCES), a missing folder (ENOENT,
// ENOTDIR) and a name too long for its folder (ENAMETOOLONG). Read-only
// means: no write permission bit set, even for root, who could write it
// anyway, or no write access for this process.
ReplaceTarget InspectTarget(const std::string& path);

}  // namespace cie
