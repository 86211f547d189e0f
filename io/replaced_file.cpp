// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>
#include <vector>

#include "io/temp_file_name.h"
#include "io/temp_file_registry.h"
#include "io/write_all.h"
#include "io/write_error.h"

namespace cie {

namespace {

constexpr unsigned kTempAttempts = 1000;

std::size_t NameMax(const std::string& folder) {
    const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return nameMax > 0 ? static_cast<std::size_t>(nameMax) : NAME_MAX;
}

// 0 or errno; a file system that cannot sync a folder (EINVAL) is no error.
int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = (::fsync(fd) == 0 || errno == EINVAL) ? 0 : errno;
    ::close(fd);
    return error;
}

// The path by which a library reaches the file `name` in the folder open as
// `fd` (at `folder`): through this process's handle of the folder where
// /proc gives one, so that a folder renamed and replaced under its name
// changes nothing; else by the folder's name.
std::string PathThroughHandle(int fd, const std::string& folder, const std::string& name) {
    const std::string handle = "/proc/self/fd/" + std::to_string(fd);
    struct stat viaHandle {};
    struct stat own {};
    if (::stat(handle.c_str(), &viaHandle) == 0 && ::fstat(fd, &own) == 0 && viaHandle.st_dev == own.st_dev &&
        viaHandle.st_ino == own.st_ino)
        return handle + "/" + name;
    return folder + "/" + name;
}

// Copies length bytes from `from` to offset 0; from > 0, so a forward copy
// never overwrites what is still to be read.
int MoveToStart(int fd, off_t from, off_t length) {
    std::vector<char> chunk(std::size_t{1} << 20);
    for (off_t done = 0; done < length;) {
        const std::size_t want =
            static_cast<std::size_t>(std::min<off_t>(length - done, static_cast<off_t>(chunk.size())));
        const ssize_t n = ::pread(fd, chunk.data(), want, from + done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;  // the file shrank under us
        if (const int error = WriteAllAt(fd, std::string_view(chunk.data(), static_cast<std::size_t>(n)), done))
            return error;
        done += n;
    }
    return 0;
}

}  // namespace

ReplacedFile::~ReplacedFile() { Discard(); }

void ReplacedFile::Open(const std::string& path, ReplaceMode mode) {
    Discard();
    path_ = path;
    error_ = 0;
    written_ = 0;
    if (path == kStandardOutputName && mode == ReplaceMode::AnyTarget) {
        OpenStandardOutput();
        return;
    }
    target_ = InspectTarget(path);
    if (target_.Error != 0) throw WriteError(path, target_.Error);
    if (target_.Exists && !target_.Regular) {
        if (mode != ReplaceMode::AnyTarget) throw UnableToWrite(path, "it is a pipe or a device, not a regular file");
        OpenDirect();
        return;
    }
    RemoveOrphanTempFiles(target_.Folder);
    const int tempError = mode == ReplaceMode::ByName ? OpenOwnFolder() : OpenTemp();
    if (tempError == 0) return;
    Discard();
    if (mode == ReplaceMode::ByName || !target_.Exists) throw WriteError(path, tempError);
    if (const int error = OpenInPlace()) throw WriteError(path, error);
}

void ReplacedFile::OpenDirect() {
    // Without O_NONBLOCK, opening a FIFO that nobody reads would wait for ever.
    const int fd = ::open(target_.Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw WriteError(path_, errno);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        throw WriteError(path_, error);
    }
    fd_ = fd;
    way_ = Way::Direct;
}

void ReplacedFile::OpenStandardOutput() {
    // Written into directly, as a pipe is: there is nothing to replace.
    path_ = "standard output";
    target_ = ReplaceTarget{};
    fd_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0) throw WriteError(path_, errno);
    way_ = Way::Direct;
}

int ReplacedFile::OpenTemp() {
    const std::size_t nameMax = NameMax(target_.Folder);
    const std::string host = ThisHostTag();
    for (unsigned attempt = 0;; ++attempt) {
        const std::string candidate =
            target_.Folder + "/" + TempFileName(target_.Name, host, ::getpid(), attempt, nameMax);
        // Recorded before it exists, so that no signal can leave it behind.
        const bool recorded = RegisterTempFile(candidate);
        // 0666 less the umask for a new file, as any program creates one.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp_ = candidate;
            way_ = Way::Temp;
            if (target_.Exists) ::fchmod(fd, target_.Mode);  // again at Commit, where it counts
            fd_ = fd;
            return 0;
        }
        const int error = errno;
        if (recorded) ForgetTempFile(candidate);
        if (error != EEXIST || attempt + 1 >= kTempAttempts) return error;
    }
}

int ReplacedFile::OpenOwnFolder() {
    folderFd_ = ::open(target_.Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0) return errno;
    const std::size_t nameMax = NameMax(target_.Folder);
    const std::string host = ThisHostTag();
    int error = 0;
    for (unsigned attempt = 0; attempt < kTempAttempts; ++attempt) {
        const std::string name = TempFileName(target_.Name, host, ::getpid(), attempt, nameMax);
        const std::string path = target_.Folder + "/" + name;
        const bool recorded = RegisterTempFile(path);
        if (::mkdirat(folderFd_, name.c_str(), 0700) != 0) {
            error = errno;
            if (recorded) ForgetTempFile(path);
            if (error != EEXIST) return error;
            continue;
        }
        // Opened without following a link and checked: the folder made just
        // now, not one another user has put in its place since (then the
        // next name is tried; ours, moved aside, stays empty).
        const int fd = ::openat(folderFd_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
            error = fd < 0 ? errno : EPERM;
            if (fd >= 0) ::close(fd);
            if (recorded) ForgetTempFile(path);
            continue;
        }
        way_ = Way::OwnFolder;
        ownFd_ = fd;
        ownName_ = name;
        if (recorded) ownPath_ = path;
        if (::fchmod(ownFd_, 0700) != 0) return errno;  // whatever the umask
        temp_ = PathThroughHandle(ownFd_, path, target_.Name);
        RegisterTempFile(temp_);
        return 0;
    }
    return error;
}

int ReplacedFile::OpenInPlace() {
    const int fd = ::open(target_.Path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat info {};
    const int statError = ::fstat(fd, &info) == 0 ? 0 : errno;
    if (statError != 0 || !S_ISREG(info.st_mode)) {
        const int error = statError != 0 ? statError : EINVAL;
        ::close(fd);
        return error;
    }
    fd_ = fd;
    oldLength_ = info.st_size;
    way_ = Way::InPlace;
    RegisterGrownFile(fd_, oldLength_);
    return 0;
}

bool ReplacedFile::Write(std::string_view bytes) {
    if (error_ != 0 || fd_ < 0) return error_ == 0 && bytes.empty();
    error_ = way_ == Way::InPlace ? WriteAllAt(fd_, bytes, oldLength_ + written_) : WriteAll(fd_, bytes);
    if (error_ == 0) written_ += static_cast<off_t>(bytes.size());
    return error_ == 0;
}

int ReplacedFile::CommitTemp() {
    const int fd = std::exchange(fd_, -1);
    int error = target_.Exists && ::fchmod(fd, target_.Mode) != 0 ? errno : 0;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp_.c_str(), target_.Path.c_str()) != 0) error = errno;
    if (error != 0) return error;
    ForgetTempFile(temp_);
    temp_.clear();
    way_ = Way::None;
    return SyncFolder(target_.Folder);
}

int ReplacedFile::CommitOwnFolder() {
    // The library has closed the file; opened again through the own folder,
    // where nobody else can have put anything.
    const int fd = ::openat(ownFd_, target_.Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    if (error == 0 && target_.Exists && ::fchmod(fd, target_.Mode) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::renameat(ownFd_, target_.Name.c_str(), folderFd_, target_.Name.c_str()) != 0) error = errno;
    if (error != 0) return error;
    if (::fsync(folderFd_) != 0 && errno != EINVAL) error = errno;
    RemoveOwnFolder();
    return error;
}

void ReplacedFile::RemoveOwnFolder() {
    if (ownFd_ >= 0) {
        // The library may still hold the file after a failed write: cut to
        // nothing, its space is free at once.
        const int fd = ::openat(ownFd_, target_.Name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            if (::ftruncate(fd, 0) != 0) {}  // the unlink below frees it at the latest
            ::close(fd);
        }
        ::unlinkat(ownFd_, target_.Name.c_str(), 0);
        ::close(std::exchange(ownFd_, -1));
    }
    if (!temp_.empty()) ForgetTempFile(temp_);
    if (!ownName_.empty()) ::unlinkat(folderFd_, ownName_.c_str(), AT_REMOVEDIR);
    if (!ownPath_.empty()) ForgetTempFile(ownPath_);
    if (folderFd_ >= 0) ::close(std::exchange(folderFd_, -1));
    temp_.clear();
    ownName_.clear();
    ownPath_.clear();
    way_ = Way::None;
}

int ReplacedFile::CommitInPlace() {
    // Everything new is on the disk after the old end: from here on no
    // write needs new space, so a full disk can no longer cut the file.
    way_ = Way::None;
    int error = oldLength_ > 0 ? MoveToStart(fd_, oldLength_, written_) : 0;
    if (error == 0 && ::ftruncate(fd_, written_) != 0) error = errno;
    if (error == 0 && ::fsync(fd_) != 0) error = errno;
    ForgetGrownFile(fd_);
    if (::close(std::exchange(fd_, -1)) != 0 && error == 0) error = errno;
    return error;
}

void ReplacedFile::Commit() {
    int error = error_;
    if (error == 0) {
        switch (way_) {
            case Way::Temp: error = CommitTemp(); break;
            case Way::OwnFolder: error = CommitOwnFolder(); break;
            case Way::InPlace: error = CommitInPlace(); break;
            case Way::Direct:
                way_ = Way::None;
                if (::close(std::exchange(fd_, -1)) != 0) error = errno;
                break;
            case Way::None: error = EBADF; break;
        }
    }
    if (error != 0) {
        Discard();
        throw WriteError(path_, error);
    }
}

void ReplacedFile::Discard() {
    if (folderFd_ >= 0) RemoveOwnFolder();
    if (way_ == Way::InPlace && fd_ >= 0) {
        // Cut back to the old bytes, which were never touched.
        if (::ftruncate(fd_, oldLength_) == 0) ::fsync(fd_);
        ForgetGrownFile(fd_);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        ForgetTempFile(temp_);
        temp_.clear();
    }
    way_ = Way::None;
}

}  // namespace cie
