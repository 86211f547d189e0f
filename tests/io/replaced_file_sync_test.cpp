// SPDX-License-Identifier: GPL-3.0-or-later
// The order of the calls that make a replaced file survive a power loss.
// This program defines fsync, rename and renameat itself, so the library's calls come
// here first and are noted before the C library does the work.
#include <dlfcn.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "io/replaced_file.h"
#include "io_fixture.h"

namespace {

std::vector<std::string>* noted = nullptr;  // while a test listens

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    struct stat info {};
    if (noted != nullptr && ::fstat(fd, &info) == 0)
        noted->push_back(S_ISDIR(info.st_mode) ? "fsync folder" : "fsync file");
    static const auto real = Next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (noted != nullptr) noted->push_back("rename");
    static const auto real = Next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

extern "C" int renameat(int fromFolder, const char* from, int toFolder, const char* to) noexcept {
    if (noted != nullptr) noted->push_back("rename");
    static const auto real = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return real(fromFolder, from, toFolder, to);
}

namespace cie {
namespace {

class ReplacedFileSyncTest : public test::IoTest {};

TEST_F(ReplacedFileSyncTest, FileIsSyncedThenRenamedThenTheFolderSynced) {
    test::WriteBytes(dir_ / "x.csv", "old");
    std::vector<std::string> calls;
    noted = &calls;
    const std::string error = test::Replace(At("x.csv"), "new");
    noted = nullptr;
    EXPECT_EQ(error, "");
    EXPECT_EQ(calls, (std::vector<std::string>{"fsync file", "rename", "fsync folder"}));
    EXPECT_EQ(test::ReadBytes(dir_ / "x.csv"), "new");
}

TEST_F(ReplacedFileSyncTest, FileWrittenByNameIsSyncedThenRenamedThenTheFolderSynced) {
    test::WriteBytes(dir_ / "x.nc", "old");
    std::vector<std::string> calls;
    ReplacedFile file;
    file.Open(At("x.nc"), ReplaceMode::ByName);
    test::WriteBytes(file.TempPath(), "new");
    noted = &calls;
    file.Commit();
    noted = nullptr;
    EXPECT_EQ(calls, (std::vector<std::string>{"fsync file", "rename", "fsync folder"}));
    EXPECT_EQ(test::ReadBytes(dir_ / "x.nc"), "new");
}

}  // namespace
}  // namespace cie
