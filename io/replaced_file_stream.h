// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A buffered text stream into a ReplacedFile, for writers that take a
// std::ostream& (the CSV exports).
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "io/replaced_file.h"

namespace cie {

class ReplacedFileStream {
public:
    ReplacedFileStream();
    ReplacedFileStream(const ReplacedFileStream&) = delete;
    ReplacedFileStream& operator=(const ReplacedFileStream&) = delete;

    // ReplacedFile::Open: throws UnableToWrite(path, reason) when `path`
    // cannot be written; nothing under it changes then.
    void Open(const std::string& path);
    // Classic locale; a failing write is remembered and later writes do nothing.
    std::ostream& Stream() { return stream_; }
    // Writes out the buffer and commits the file (ReplacedFile::Commit).
    void Commit();

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(ReplacedFile& file);

    protected:
        int_type overflow(int_type ch) override;
        int sync() override;

    private:
        bool Drain();
        ReplacedFile& file_;
        std::vector<char> bytes_ = std::vector<char>(64 * 1024);
    };

    ReplacedFile file_;
    Buffer buffer_;
    std::ostream stream_;
};

}  // namespace cie
