// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a regular file. Anything else under the name (a pipe, a device, a
// folder) reads as a missing file, so that a FIFO without a writer cannot
// keep a reader waiting for ever.
#include <cstddef>
#include <optional>
#include <string>

namespace cie {

class ReadOnlyFile {
public:
    // Opens `path` without blocking and keeps it only when it is a regular file.
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Bytes read into `into` (at most `size`), retrying after EINTR; 0 at
    // the end of the file, and also after a read error (Failed() tells).
    std::size_t Read(char* into, std::size_t size);
    bool Failed() const { return failed_; }

private:
    int fd_ = -1;
    bool failed_ = false;
};

// A regular file read whole, when it holds at most a bound's bytes.
struct WholeFile {
    std::optional<std::string> Text;  // nothing when the file is missing, not a
                                      // regular file, unreadable or too large
    bool TooLarge = false;            // beyond the bound; only that much more was read
};

// The whole of the regular file at `path` if it holds at most `maxBytes`.
WholeFile ReadWholeFile(const std::string& path, std::size_t maxBytes);

}  // namespace cie
