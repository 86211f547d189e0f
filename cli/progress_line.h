// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress line on a terminal: "\rcie: WHAT NNN%" redrawn in place, and
// wiped before anything else is written to the same terminal.
#include <ostream>
#include <streambuf>
#include <string>

namespace cie::cli {

class ProgressLine {
public:
    // `terminal`: where to draw, or nullptr for no line at all.
    explicit ProgressLine(std::ostream* terminal) : terminal_(terminal) {}

    // Whether there is a terminal to draw the line on at all.
    bool HasTerminal() const { return terminal_ != nullptr; }
    // Draws "cie: LABEL NNN%" unless that is what the line shows already.
    void Draw(const std::string& label, int percent);
    // Wipes the line, if one was drawn.
    void End();

private:
    std::ostream* terminal_;
    std::string drawn_;
};

// A stream for notices that wipes the progress line before each write, so a
// notice starts on a line of its own.
class NoticeStream : public std::ostream {
public:
    NoticeStream(std::ostream& target, ProgressLine& line);

private:
    class Buffer : public std::streambuf {
    public:
        Buffer(std::ostream& target, ProgressLine& line) : target_(target), line_(line) {}

    protected:
        int_type overflow(int_type ch) override;
        std::streamsize xsputn(const char* text, std::streamsize count) override;

    private:
        std::ostream& target_;
        ProgressLine& line_;
    };
    Buffer buffer_;
};

}  // namespace cie::cli
