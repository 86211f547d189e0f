// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/settings_file.h"

#include <string>
#include <utility>
#include <vector>

#include "io/read_only_file.h"
#include "io/replaced_file.h"
#include "text/platform_error.h"

namespace cie {
namespace {

// Finds or changes one entry of an INI text that is held as a list of line views. Both directions
// share a path: SplitLines cuts the text, FindSection locates the header, and EntryOf parses the
// lines after it until the next header. A change swaps or inserts one line and Join puts the text
// together again. The lines and entries are views into the caller's text, so that text must stay
// alive and unmoved while they are used. The file functions wrap this: reading falls back to a
// default, writing goes through ReplacedFile.
constexpr std::string_view kLineEnd = "\r\n";

// Body and End lie next to each other in the source text, so joining untouched lines gives back
// their exact bytes.
struct Line {
    std::string_view Body;  // without CR LF / LF
    std::string_view End;   // "\r\n", "\n" or "" for a last line without end
};

// "a\r\nb" gives {"a", "\r\n"} and {"b", ""}. A text that ends in a line end gets no extra empty
// line, and an empty text gives no lines.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back({text.substr(start), {}});
            break;
        }
        std::size_t bodyEnd = lf;
        // The start check keeps an empty line from looking at the byte before it. A CR that is not
        // directly before the LF stays in the body.
        if (bodyEnd > start && text[bodyEnd - 1] == '\r') --bodyEnd;
        lines.push_back({text.substr(start, bodyEnd - start), text.substr(bodyEnd, lf + 1 - bodyEnd)});
        start = lf + 1;
    }
    return lines;
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Only A to Z are folded, without the locale; bytes outside ASCII must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// "[name]" with blanks allowed around and inside the brackets.
std::optional<std::string_view> SectionName(std::string_view body) {
    const std::string_view t = Trim(body);
    if (t.empty() || t.front() != '[') return std::nullopt;
    // Text after the bracket is ignored, so "[a] x" still names section "a".
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

struct Entry {
    std::string_view Key, Value;
};

// "key=value"; comment lines (";" first) and lines without "=" are no entry.
std::optional<Entry> EntryOf(std::string_view body) {
    const std::string_view t = Trim(body);
    // A "[" line is never an entry, even when it lacks its "]" and holds an "=", such as "[a=b".
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    // The first "=" splits the line, so "k=a=b" has the key "k" and the value "a=b".
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trim(t.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return Entry{key, Trim(t.substr(eq + 1))};
}

// Index of the first header line of `section`, or lines.size().
std::size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].Body);
        if (name && SameName(*name, section)) return i;
    }
    return lines.size();
}

std::string Join(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) {
        text += line.Body;
        text += line.End;
    }
    return text;
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    // For a missing section FindSection returns lines.size(), so the loop starts past the end and
    // does not run.
    for (std::size_t i = FindSection(lines, section) + 1; i < lines.size(); ++i) {
        // Any header ends the search, one of the same name included; a repeated section is not
        // looked at.
        if (SectionName(lines[i].Body)) break;
        const auto entry = EntryOf(lines[i].Body);
        if (entry && SameName(entry->Key, key)) return std::string(entry->Value);
    }
    return std::nullopt;
}

std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view value) {
    std::vector<Line> lines = SplitLines(text);
    const std::size_t header = FindSection(lines, section);
    if (header == lines.size()) {
        std::string result(text);
        // Without this the header would run on from the last line: "a=1" becomes
        // "a=1\r\n[s]\r\nk=v\r\n".
        if (!lines.empty() && lines.back().End.empty()) result += kLineEnd;
        result.append("[").append(section).append("]").append(kLineEnd);
        result.append(key).append("=").append(value).append(kLineEnd);
        return result;
    }

    std::size_t insertAfter = header;  // the section's last entry, or its header
    std::string replaced;              // owns the new body for the view in `lines`
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        if (SectionName(lines[i].Body)) break;
        const auto entry = EntryOf(lines[i].Body);
        if (!entry) continue;
        if (SameName(entry->Key, key)) {
            // Keep the file's spelling of the key; only the value changes.
            replaced.append(entry->Key).append("=").append(value);
            // The view is taken once the new text is complete, as a later append could move it.
            // Blanks around the old entry go, and a bare LF becomes CR LF.
            lines[i] = {replaced, kLineEnd};
            return Join(lines);
        }
        // Only entries move the place, so blank lines and comments before the next header stay
        // behind the added entry.
        insertAfter = i;
    }
    replaced.append(key).append("=").append(value);
    // A final line without an end needs one here, or the new entry would be glued to it.
    if (lines[insertAfter].End.empty()) lines[insertAfter].End = kLineEnd;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter + 1), Line{replaced, kLineEnd});
    return Join(lines);
}

PlatformError SettingsFileTooLarge(const std::string& path) {
    return PlatformError("The settings file " + path + " is larger than " + std::to_string(kMaxSettingsBytes) +
                         " bytes; it is left as it is and the default folders are used");
}

std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          const std::string& fallback) {
    const WholeFile file = ReadWholeFile(path, kMaxSettingsBytes);
    if (!file.Text) return fallback;
    // An entry "key=" yields the empty text, not the fallback.
    return FindIniValue(*file.Text, section, key).value_or(fallback);
}

void WriteIniString(const std::string& path, std::string_view section, std::string_view key, std::string_view value) {
    // The settings file's error names the file and gives no reason.
    bool tooLarge = false;
    // A PlatformError from any step in here leaves as one of the two errors chosen in the handler.
    try {
        ReplacedFile file;
        file.Open(path, ReplaceMode::RegularFileOnly);
        // Stays empty for a missing file, so the new file holds just the section header and the
        // entry.
        std::string oldText;
        if (file.Existed()) {
            WholeFile old = ReadWholeFile(file.Target(), kMaxSettingsBytes);
            // Noted before the throw below, because the handler needs it to tell an oversized file
            // from other failures.
            tooLarge = old.TooLarge;
            if (!old.Text) throw UnableToWrite(path);
            oldText = std::move(*old.Text);
        }
        file.Write(WithIniValue(oldText, section, key, value));
        // Reached only when the whole text has been written; an error earlier skips the commit.
        file.Commit();
    } catch (const PlatformError&) {
        if (tooLarge) throw SettingsFileTooLarge(path);
        throw UnableToWrite(path);
    }
}

}  // namespace cie
