#include "viewer/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "text/platform_error.h"

namespace cie {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLineEnd = "\r\n";

struct Line {
    std::string_view body;  // without CR LF / LF
    std::string_view end;   // "\r\n", "\n" or "" for a last line without end
};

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
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

struct Entry {
    std::string_view key, value;
};

// "key=value"; comment lines (";" first) and lines without "=" are no entry.
std::optional<Entry> EntryOf(std::string_view body) {
    const std::string_view t = Trim(body);
    if (t.empty() || t.front() == ';' || t.front() == '[') return std::nullopt;
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trim(t.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return Entry{key, Trim(t.substr(eq + 1))};
}

// Index of the first header line of `section`, or lines.size().
std::size_t FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].body);
        if (name && SameName(*name, section)) return i;
    }
    return lines.size();
}

std::string Join(const std::vector<Line>& lines) {
    std::string text;
    for (const Line& line : lines) {
        text += line.body;
        text += line.end;
    }
    return text;
}

bool HasWriteBit(fs::perms p) {
    return (p & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) != fs::perms::none;
}

// Writes and syncs the whole text; false on any failure (the file may then
// exist in part and is the caller's to remove).
// `mode`, when given, is set exactly (the umask does not apply).
bool WriteWholeFile(const std::string& path, std::string_view text, std::optional<mode_t> mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode.value_or(0644));
    if (fd < 0) return false;
    bool ok = !mode || ::fchmod(fd, *mode) == 0;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    return ok;
}

}  // namespace

std::optional<std::string> FindIniValue(std::string_view text, std::string_view section, std::string_view key) {
    const std::vector<Line> lines = SplitLines(text);
    for (std::size_t i = FindSection(lines, section) + 1; i < lines.size(); ++i) {
        if (SectionName(lines[i].body)) break;
        const auto entry = EntryOf(lines[i].body);
        if (entry && SameName(entry->key, key)) return std::string(entry->value);
    }
    return std::nullopt;
}

std::string WithIniValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    std::vector<Line> lines = SplitLines(text);
    const std::size_t header = FindSection(lines, section);
    if (header == lines.size()) {
        std::string result(text);
        if (!lines.empty() && lines.back().end.empty()) result += kLineEnd;
        result.append("[").append(section).append("]").append(kLineEnd);
        result.append(key).append("=").append(value).append(kLineEnd);
        return result;
    }

    std::size_t insertAfter = header;  // the section's last entry, or its header
    std::string replaced;               // owns the new body for the view in `lines`
    for (std::size_t i = header + 1; i < lines.size(); ++i) {
        if (SectionName(lines[i].body)) break;
        const auto entry = EntryOf(lines[i].body);
        if (!entry) continue;
        if (SameName(entry->key, key)) {
            // Keep the file's spelling of the key; only the value changes.
            replaced.append(entry->key).append("=").append(value);
            lines[i] = {replaced, kLineEnd};
            return Join(lines);
        }
        insertAfter = i;
    }
    replaced.append(key).append("=").append(value);
    if (lines[insertAfter].end.empty()) lines[insertAfter].end = kLineEnd;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter + 1), Line{replaced, kLineEnd});
    return Join(lines);
}

std::string ReadIniString(const std::string& path, std::string_view section, std::string_view key,
                          const std::string& fallback) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fallback;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return fallback;
    return FindIniValue(text.str(), section, key).value_or(fallback);
}

void WriteIniString(const std::string& path, std::string_view section, std::string_view key, std::string_view value) {
    std::error_code ec;
    // Replace the file a link points to, not the link.
    std::string target = path;
    if (fs::is_symlink(path, ec)) {
        const fs::path resolved = fs::canonical(path, ec);
        if (!ec) target = resolved.string();
    }

    std::string oldText;
    std::optional<mode_t> mode;  // the old file's, kept by the new one
    const fs::file_status status = fs::status(target, ec);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status) || !HasWriteBit(status.permissions())) throw UnableToWrite(path);
        std::ifstream in(target, std::ios::binary);
        // Opening for appending proves the right to write without changing a byte.
        std::ofstream probe(target, std::ios::binary | std::ios::app);
        if (!in || !probe) throw UnableToWrite(path);
        oldText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) throw UnableToWrite(path);
        mode = static_cast<mode_t>(status.permissions() & fs::perms::all);
    }

    const std::string newText = WithIniValue(oldText, section, key, value);
    // Beside the target, so that the rename stays on one file system.
    const std::string temp = target + "." + std::to_string(::getpid()) + ".new";
    if (!WriteWholeFile(temp, newText, mode)) {
        const bool tempMade = fs::exists(temp, ec);
        fs::remove(temp, ec);
        // A folder that takes no new file may still hold a writable settings
        // file: then the entry is written in place, as the file allows.
        if (tempMade || !mode || !WriteWholeFile(target, newText, std::nullopt)) throw UnableToWrite(path);
        return;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw UnableToWrite(path);
    }
}

}  // namespace cie
