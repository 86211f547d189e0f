#pragma once
// The file an export writes. Everything goes into a temporary file in the
// chosen file's folder, which Commit moves over the chosen path only once all
// of it was written and closed: an existing file stays as it was until then,
// and no half-written file is ever left under the chosen name. A link is
// followed and the file it names replaced, with its permissions; a pipe or a
// device (such as /dev/stdout) is written into directly.
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "text/platform_error.h"

namespace cie {

// "Unable to write to PATH: REASON", REASON the system's text for `error`.
PlatformError ExportWriteError(const std::string& path, int error);

// The name that makes an export write to standard output, as command-line
// tools take it.
inline constexpr const char* kStandardOutputName = "-";

class ExportFile {
public:
    ExportFile();
    // Removes the temporary file of an export that was not committed.
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Makes sure `path` can be written and opens the temporary file beside it;
    // kStandardOutputName writes to standard output instead.
    // Throws ExportWriteError when it cannot: a missing or read-only folder, a
    // folder under that name, a name too long. Nothing under `path` changes.
    void Create(const std::string& path);
    // Buffered; a failing write is remembered and later writes do nothing.
    std::ostream& Stream() { return stream_; }
    // Writes out the buffer, closes, and renames over the chosen path. Throws
    // ExportWriteError for the first write, close or rename that failed,
    // having removed the temporary file.
    void Commit();

private:
    class Buffer : public std::streambuf {
    public:
        Buffer();
        void Attach(int fd) { fd_ = fd; }
        int Error() const { return error_; }

    protected:
        int_type overflow(int_type ch) override;
        int sync() override;

    private:
        bool Drain();
        std::vector<char> bytes_ = std::vector<char>(64 * 1024);
        int fd_ = -1;
        int error_ = 0;  // errno of the first failed write
    };

    void Discard();

    std::string path_;      // as chosen, for messages
    std::string target_;    // the file replaced: path_ with a link followed
    std::string tempPath_;  // empty when writing straight into a pipe or device
    int fd_ = -1;
    Buffer buffer_;
    std::ostream stream_;
};

}  // namespace cie
