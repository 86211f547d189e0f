// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progress_line.h"

#include <algorithm>

#include "text/number_format.h"

namespace cie::cli {

// Keeps one terminal line up to date by returning the cursor with "\r" and writing over it. Draw
// remembers its last text in drawn_, End blanks the line and forgets it, and NoticeStream's buffer
// calls End before it passes text on.
void ProgressLine::Draw(const std::string& label, int percent) {
    if (terminal_ == nullptr) return;
    const std::string line = "\rcie: " + label + " " + IntField(std::clamp(percent, 0, 100), 3) + "%";
    // Callers report often; draw only when the line would change.
    if (line == drawn_) return;
    drawn_ = line;
    *terminal_ << line << std::flush;
}

void ProgressLine::End() {
    if (terminal_ == nullptr || drawn_.empty()) return;
    *terminal_ << "\r" << std::string(40, ' ') << "\r" << std::flush;
    // Forgetting the text lets the next Draw show the same percentage again.
    drawn_.clear();
}

NoticeStream::NoticeStream(std::ostream& target, ProgressLine& line) : std::ostream(&buffer_), buffer_(target, line) {}

NoticeStream::Buffer::int_type NoticeStream::Buffer::overflow(int_type ch) {
    // End-of-file carries no character, so report success without writing.
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize NoticeStream::Buffer::xsputn(const char* text, std::streamsize count) {
    line_.End();
    target_.write(text, count);
    return target_ ? count : 0;
}

}  // namespace cie::cli
