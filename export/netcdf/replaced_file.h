#pragma once
// Writing a file so that its name only ever shows a complete file: the data
// go to a temporary file in the same folder, which is renamed over the
// target on success and removed on failure.
#include <functional>
#include <iosfwd>
#include <string>

#include "text/platform_error.h"

namespace cie {

// Throws UnableToWrite(path, reason) when `path` cannot take a file at all: its folder is
// missing, or it is a folder itself. Lets a command fail before its work.
void CheckTarget(const std::string& path);

class ReplacedFile {
public:
    // Picks the temporary name and runs CheckTarget; creates nothing yet.
    explicit ReplacedFile(std::string target);
    // Removes the temporary file unless Commit succeeded.
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    const std::string& Target() const { return target_; }
    const std::string& TempPath() const { return temp_; }
    // Renames the temporary file over the target; throws UnableToWrite.
    void Commit();

private:
    std::string target_;
    std::string temp_;
    bool committed_ = false;
};

// Writes a text file through a ReplacedFile: `write` fills the stream, and
// only a stream that took every byte is renamed to `path`. Throws
// UnableToWrite(path, reason), leaving nothing at `path`.
void SaveTextFile(const std::string& path, const std::function<void(std::ostream&)>& write);

}  // namespace cie
