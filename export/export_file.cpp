#include "export/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <locale>

namespace cie {

namespace {

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// 0, or the errno that writing `path` would fail with, checked before any
// year is read so that a long export does not end in a late failure.
int CheckWritable(const std::string& path, const std::string& folder) {
    if (path.empty()) return ENOENT;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return EISDIR;
        if (::access(path.c_str(), W_OK) != 0) return errno;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = NAME_MAX;
    if (name.size() > static_cast<std::size_t>(nameMax)) return ENAMETOOLONG;
    return 0;
}

}  // namespace

PlatformError ExportWriteError(const std::string& path, int error) {
    return UnableToWrite(path, std::strerror(error));
}

ExportFile::Buffer::Buffer() { setp(bytes_.data(), bytes_.data() + bytes_.size()); }

bool ExportFile::Buffer::Drain() {
    const char* p = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0 && error_ == 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0) {
            if (errno != EINTR) error_ = errno;
            continue;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    setp(bytes_.data(), bytes_.data() + bytes_.size());
    return error_ == 0;
}

ExportFile::Buffer::int_type ExportFile::Buffer::overflow(int_type ch) {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int ExportFile::Buffer::sync() { return Drain() ? 0 : -1; }

ExportFile::ExportFile() : stream_(&buffer_) { stream_.imbue(std::locale::classic()); }

ExportFile::~ExportFile() { Discard(); }

void ExportFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

void ExportFile::Create(const std::string& path) {
    if (path == kStandardOutputName) {
        // Written into directly, as a pipe is: there is nothing to replace.
        path_ = "standard output";
        fd_ = ::dup(STDOUT_FILENO);
        if (fd_ < 0) throw ExportWriteError(path_, errno);
        buffer_.Attach(fd_);
        return;
    }
    path_ = path;
    const std::string folder = FolderOf(path);
    if (const int error = CheckWritable(path, folder)) throw ExportWriteError(path, error);
    // A link is followed: the file it names is the one replaced.
    std::error_code ec;
    target_ = path;
    if (std::filesystem::is_symlink(path, ec)) {
        const std::filesystem::path resolved = std::filesystem::canonical(path, ec);
        if (!ec) target_ = resolved.string();
    }
    struct stat info {};
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    if (exists && !S_ISREG(info.st_mode)) {
        // A pipe or a device (/dev/stdout) cannot be replaced: write into it.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw ExportWriteError(path, errno);
        buffer_.Attach(fd_);
        return;
    }
    // A hidden name of its own beside the target, so the rename stays within
    // one file system; with the replaced file's permissions, else the usual
    // ones (0666 less umask).
    const std::string targetFolder = FolderOf(target_);
    for (unsigned attempt = 0;; ++attempt) {
        const std::string candidate =
            targetFolder + "/.cie-export-" + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd_ = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            tempPath_ = candidate;
            break;
        }
        if (errno != EEXIST || attempt >= 1000) throw ExportWriteError(path, errno);
    }
    if (exists) ::fchmod(fd_, info.st_mode & 07777);
    buffer_.Attach(fd_);
}

void ExportFile::Commit() {
    buffer_.pubsync();
    int error = buffer_.Error();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && !tempPath_.empty() && std::rename(tempPath_.c_str(), target_.c_str()) != 0) error = errno;
    if (error != 0) {
        Discard();
        throw ExportWriteError(path_, error);
    }
    tempPath_.clear();
}

}  // namespace cie
