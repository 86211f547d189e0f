// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/spool_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "io/output_target.h"
#include "io/write_error.h"
#include "text/platform_error.h"

namespace cie {

// Picks a folder for text held back by a writer and keeps that text in a file there without a
// name. The constructor makes the file, opens it as a stream and unlinks it; the open stream alone
// keeps the data alive. The caller writes through the stream, calls Rewind once, then reads.
std::string SpoolFolderFor(const std::string& name) {
    if (name == kStandardOutputName || name == kShowName) {
        const char* tmp = std::getenv("TMPDIR");
        return tmp != nullptr && *tmp != '\0' ? std::string(tmp) : std::string("/tmp");
    }
    const std::string::size_type slash = name.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/a.csv" has its slash at 0 and gives "/", not an empty name; "out/a.csv" gives "out".
    return slash == 0 ? std::string("/") : name.substr(0, slash);
}

SpoolFile::SpoolFile(const std::string& folder) : folder_(folder) {
    std::string pattern = folder + "/.cie-spool-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    const int fd = ::mkstemp(path.data());
    if (fd < 0) throw WriteError(folder, errno);
    file_.open(path.data(), std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    // Saved now, because unlink and close may change errno before the check below.
    const int openError = errno;
    ::unlink(path.data());
    ::close(fd);
    if (!file_.is_open()) throw WriteError(folder, openError);
}

void SpoolFile::Rewind() {
    file_.flush();
    if (!file_) throw UnableToWrite(folder_, "the rows held back could not be written (no space left?)");
    file_.seekg(0);
    if (!file_) throw UnableToWrite(folder_, "the rows held back could not be read back");
}

}  // namespace cie
