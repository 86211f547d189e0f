// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/replace_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <utility>
#include <vector>

namespace cie {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's limit for one path

void SplitName(ReplaceTarget& target) {
    const std::filesystem::path path(target.Path);
    target.Folder = path.parent_path().string();
    if (target.Folder.empty()) target.Folder.assign(1, '.');
    target.Name = path.filename().string();
}

// The name a link points to, relative to the link's folder as the system reads it.
std::string LinkTarget(const std::string& link, const std::string& content) {
    if (!content.empty() && content.front() == '/') return content;
    std::string joined = std::filesystem::path(link).parent_path().string();
    if (joined.empty()) return content;
    joined.append(1, '/').append(content);
    return joined;
}

int ReadLink(const std::string& link, std::string& content) {
    std::vector<char> buffer(PATH_MAX);
    const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) >= buffer.size()) return ENAMETOOLONG;
    content.assign(buffer.data(), static_cast<std::size_t>(n));
    return 0;
}

bool IsReadOnly(const std::string& path, mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

ReplaceTarget Failing(ReplaceTarget target, int error) {
    target.Error = error;
    return target;
}

}  // namespace

ReplaceTarget InspectTarget(const std::string& path) {
    ReplaceTarget target;
    target.Path = path;
    if (path.empty()) return Failing(std::move(target), ENOENT);
    // The system follows the links first: it also knows the links of /proc
    // (/dev/stdout in a pipeline names a pipe that has no path).
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        target.Exists = true;
        if (S_ISDIR(info.st_mode)) return Failing(std::move(target), EISDIR);
        target.Mode = info.st_mode & 07777;
        if (IsReadOnly(path, target.Mode)) return Failing(std::move(target), EACCES);
        target.Regular = S_ISREG(info.st_mode);
        // A pipe or a device is opened under the name given; a regular file
        // is replaced under the name its links end at.
        if (!target.Regular) return target;
    } else if (errno != ENOENT) {
        return Failing(std::move(target), errno);
    }
    // A regular file, or nothing: a missing file or a dangling link.
    for (int links = 0;; ++links) {
        struct stat link {};
        if (::lstat(target.Path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) break;
        if (links == kMaxLinks) return Failing(std::move(target), ELOOP);
        std::string content;
        if (const int error = ReadLink(target.Path, content)) return Failing(std::move(target), error);
        target.Path = LinkTarget(target.Path, content);
    }
    SplitName(target);
    if (target.Name.empty()) return Failing(std::move(target), EISDIR);
    if (target.Exists) return target;
    struct stat folder {};
    if (::stat(target.Folder.c_str(), &folder) != 0) return Failing(std::move(target), errno);
    if (!S_ISDIR(folder.st_mode)) return Failing(std::move(target), ENOTDIR);
    long nameMax = ::pathconf(target.Folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    if (target.Name.size() > static_cast<std::size_t>(nameMax)) return Failing(std::move(target), ENAMETOOLONG);
    return target;
}

}  // namespace cie
