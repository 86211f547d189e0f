// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/temp_file_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>

#include "io/read_only_file.h"

namespace cie {

namespace {

// Builds and parses the names of temporary files, and uses them to clear a folder of those left by
// dead processes. ThisHostTag joins host name, boot id and PID namespace into a tag, which
// TempFileName puts before the process id and the attempt. TempFileOwner takes such a name apart
// again, and RemoveOrphanTempFiles deletes an entry only when that gives a process id that is no
// longer running. The builder and the parser must change together, or orphans go unrecognised.
constexpr std::string_view kMark = ".cie-";
constexpr std::string_view kEnd = ".tmp";

// Signal 0 sends nothing and only tests for the process. A failure such as EPERM means that it
// exists but belongs to another user, so only ESRCH counts as gone.
bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// `text` with every byte outside [A-Za-z0-9.] as '.', so that the tag never
// holds the separators of the name around it.
std::string TagPart(std::string_view text) {
    std::string part;
    for (const char ch : text) part += std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' ? ch : '.';
    return part.empty() ? std::string("0") : part;
}

std::string BootId() {
    ReadOnlyFile file("/proc/sys/kernel/random/boot_id");
    std::array<char, 64> bytes{};
    const std::size_t n = file.IsOpen() ? file.Read(bytes.data(), bytes.size()) : 0;
    std::string hex;
    // The id's dashes are skipped and do not count towards the eight digits.
    for (std::size_t i = 0; i < n && hex.size() < 8; ++i)
        if (std::isxdigit(static_cast<unsigned char>(bytes[i]))) hex += bytes[i];
    return hex;
}

// "4026531836" of the link "pid:[4026531836]".
std::string PidNamespace() {
    std::array<char, 64> link{};
    const ssize_t n = ::readlink("/proc/self/ns/pid", link.data(), link.size() - 1);
    if (n <= 0) return "";
    const std::string_view text(link.data(), static_cast<std::size_t>(n));
    const std::size_t open = text.find('['), close = text.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return "";
    return std::string(text.substr(open + 1, close - open - 1));
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Removes the files of the temporary folder `name` in `dirFd`, then the folder.
void RemoveTempFolder(int dirFd, const char* name) {
    // O_NOFOLLOW makes a symbolic link under this name fail to open, so no files are removed from
    // a folder elsewhere.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    // Only one level is cleared: unlinkat without AT_REMOVEDIR fails on a subfolder, and the
    // folder then stays.
    while (const dirent* entry = ::readdir(dir))
        if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
            ::unlinkat(fd, entry->d_name, 0);
    ::closedir(dir);
    ::unlinkat(dirFd, name, AT_REMOVEDIR);
}

}  // namespace

std::string ThisHostTag() {
    std::array<char, HOST_NAME_MAX + 1> host{};
    // One byte less than the array is offered, so that a name cut short still ends in a zero.
    if (::gethostname(host.data(), host.size() - 1) != 0) host[0] = '\0';
    return TagPart(host.data()) + "_" + TagPart(BootId()) + "_" + TagPart(PidNamespace());
}

std::string TempFileName(const std::string& name, std::string_view host, pid_t pid, unsigned attempt,
                         std::size_t nameMax) {
    std::string tail(kMark);
    tail.append(host).append(1, '-').append(std::to_string(pid)).append(1, '-').append(std::to_string(attempt));
    tail.append(kEnd);
    // With a limit of 255 and a tail of 60 bytes, 194 are left for the name: 1 for the leading dot
    // + 194 + 60 = 255. A tail that fills the limit leaves no room, and the name is dropped.
    const std::size_t room = nameMax > tail.size() + 1 ? nameMax - tail.size() - 1 : 0;
    std::string temp(1, '.');
    temp.append(name, 0, std::min(room, name.size())).append(tail);
    return temp;
}

// Parses from the end, because NAME may itself hold dashes or even the mark, while the tag holds
// no dash.
pid_t TempFileOwner(const std::string& fileName, std::string_view host) {
    std::string_view rest(fileName);
    if (rest.size() < kEnd.size() || rest.front() != '.' || !rest.ends_with(kEnd)) return 0;
    rest.remove_suffix(kEnd.size());
    // From the end: "-N", then "-PID", then ".cie-HOST" of this host.
    const std::size_t attemptDash = rest.rfind('-');
    if (attemptDash == std::string_view::npos || !AllDigits(rest.substr(attemptDash + 1))) return 0;
    rest = rest.substr(0, attemptDash);
    const std::size_t pidDash = rest.rfind('-');
    if (pidDash == std::string_view::npos) return 0;
    const std::string_view digits = rest.substr(pidDash + 1);
    rest = rest.substr(0, pidDash);
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // An empty number, one too large for pid_t and 0 are refused; 0 is also this function's answer
    // for "not ours".
    if (!AllDigits(digits) || error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return 0;
    // The leading dot must still stand before the mark, so a rest of exactly ".cie-HOST" is too
    // short.
    if (rest.size() <= kMark.size() + host.size() || !rest.ends_with(host) ||
        !rest.substr(0, rest.size() - host.size()).ends_with(kMark))
        return 0;
    return pid;
}

void RemoveOrphanTempFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dirFd = ::dirfd(dir);
    const std::string host = ThisHostTag();
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = TempFileOwner(name, host);
        // A file with this process's own id may be one it is still writing.
        if (owner == 0 || owner == ::getpid() || IsRunning(owner)) continue;
        struct stat info {};
        // A symbolic link is judged as itself, so the link is unlinked and what it names is left
        // alone.
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISDIR(info.st_mode))
            RemoveTempFolder(dirFd, name.c_str());
        else
            ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::closedir(dir);
}

}  // namespace cie
