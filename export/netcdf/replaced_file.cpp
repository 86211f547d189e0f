/*
 * Replaces a file only once its new content is complete. ReplacedFile names a temporary file
 * beside the target, the caller fills it, and Commit renames it over the target; without a commit
 * the destructor removes it and an older target stays as it was. SaveTextFile runs these steps
 * around a callback that writes to a stream.
 */
#include "export/netcdf/replaced_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace cie {

void CheckTarget(const std::string& path) {
    // Said here because netcdf-c reports a missing folder as "Permission denied".
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
        throw UnableToWrite(path, "there is no folder " + folder.string());
    if (std::filesystem::is_directory(path, ec)) throw UnableToWrite(path, "it is a folder");
}

ReplacedFile::ReplacedFile(std::string target)
    // The process id keeps two runs writing the same target apart.
    : target_(std::move(target)), temp_(target_ + "." + std::to_string(::getpid()) + ".tmp") {
    CheckTarget(target_);
}

ReplacedFile::~ReplacedFile() {
    if (committed_) return;
    std::error_code ignored;
    std::filesystem::remove(temp_, ignored);
}

void ReplacedFile::Commit() {
    std::error_code ec;
    // Both names share a folder, so the rename replaces the target in one step.
    std::filesystem::rename(temp_, target_, ec);
    if (ec) throw UnableToWrite(target_, ec.message());
    committed_ = true;
}

void SaveTextFile(const std::string& path, const std::function<void(std::ostream&)>& write) {
    ReplacedFile file(path);
    {
        // Cleared so that a failure is not explained by an older error.
        errno = 0;
        std::ofstream out(file.TempPath(), std::ios::binary | std::ios::trunc);
        if (!out) throw UnableToWrite(path, errno != 0 ? std::strerror(errno) : "the file cannot be created");
        write(out);
        // Closing flushes the last data, so it must come before the check and the commit.
        out.close();
        if (!out) throw UnableToWrite(path, errno != 0 ? std::strerror(errno) : "the data could not be written");
    }
    file.Commit();
}

}  // namespace cie
