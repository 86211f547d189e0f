// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file for text a writer has to hold back until it has all of it (a
// column that needs the whole grid's figures): made in a folder and unlinked
// at once, so that nobody else sees it and it goes away with the process,
// however that ends.
#include <fstream>
#include <string>

namespace cie {

// The folder of the output `name`, where a spool takes the room the output
// will take anyway; for standard output (kStandardOutputName) $TMPDIR, else /tmp.
std::string SpoolFolderFor(const std::string& name);

class SpoolFile {
public:
    // Throws UnableToWrite(folder, reason) when no file can be made there.
    explicit SpoolFile(const std::string& folder);
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;

    // Written first, then read back after Rewind.
    std::iostream& Stream() { return file_; }
    // Flushes what is written and goes back to its start for reading; throws
    // UnableToWrite(folder, reason) when any of it could not be written.
    void Rewind();

private:
    std::string folder_;
    std::fstream file_;
};

}  // namespace cie
