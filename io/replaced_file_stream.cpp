// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/replaced_file_stream.h"

#include <locale>
#include <string_view>

namespace cie {

// Gathers text written through a std::ostream in a fixed 64 KiB buffer and passes it to the
// ReplacedFile in blocks: when the buffer is full, on a flush and at commit. Drain empties the
// buffer even when the write fails, so text after a failure is dropped.
ReplacedFileStream::Buffer::Buffer(ReplacedFile& file) : file_(file) {
    setp(bytes_.data(), bytes_.data() + bytes_.size());
}

bool ReplacedFileStream::Buffer::Drain() {
    const bool written = file_.Write(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())));
    setp(bytes_.data(), bytes_.data() + bytes_.size());
    return written;
}

ReplacedFileStream::Buffer::int_type ReplacedFileStream::Buffer::overflow(int_type ch) {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int ReplacedFileStream::Buffer::sync() { return Drain() ? 0 : -1; }

ReplacedFileStream::ReplacedFileStream() : buffer_(file_), stream_(&buffer_) { stream_.imbue(std::locale::classic()); }

void ReplacedFileStream::Open(const std::string& path) {
    stream_.clear();
    file_.Open(path);
}

void ReplacedFileStream::Commit() {
    // The result can be ignored: the ReplacedFile remembers its first failed write, and its Commit
    // throws it.
    buffer_.pubsync();
    file_.Commit();
}

}  // namespace cie
