// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/temp_file_name.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>

namespace cie {

namespace {

constexpr std::string_view kMark = ".cie-";
constexpr std::string_view kEnd = ".tmp";

bool IsRunning(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

std::string TempFileName(const std::string& name, pid_t pid, unsigned attempt, std::size_t nameMax) {
    std::string tail(kMark);
    tail.append(std::to_string(pid)).append(1, '-').append(std::to_string(attempt)).append(kEnd);
    const std::size_t room = nameMax > tail.size() + 1 ? nameMax - tail.size() - 1 : 0;
    std::string temp(1, '.');
    temp.append(name, 0, std::min(room, name.size())).append(tail);
    return temp;
}

pid_t TempFileOwner(const std::string& fileName) {
    const std::string_view name(fileName);
    if (name.size() < kEnd.size() || name.front() != '.' || name.substr(name.size() - kEnd.size()) != kEnd) return 0;
    const std::string_view rest = name.substr(0, name.size() - kEnd.size());
    const std::size_t mark = rest.rfind(kMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    const std::string_view numbers = rest.substr(mark + kMark.size());  // "PID-N"
    const std::size_t dash = numbers.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == numbers.size()) return 0;
    pid_t pid = 0;
    const auto [pidEnd, pidError] = std::from_chars(numbers.data(), numbers.data() + dash, pid);
    if (pidError != std::errc() || pidEnd != numbers.data() + dash || pid <= 0) return 0;
    unsigned attempt = 0;
    const auto [end, error] = std::from_chars(numbers.data() + dash + 1, numbers.data() + numbers.size(), attempt);
    if (error != std::errc() || end != numbers.data() + numbers.size()) return 0;
    return pid;
}

void RemoveOrphanTempFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const pid_t owner = TempFileOwner(name);
        if (owner != 0 && owner != ::getpid() && !IsRunning(owner)) ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::closedir(dir);
}

}  // namespace cie
