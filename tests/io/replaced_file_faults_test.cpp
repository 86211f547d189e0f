// SPDX-License-Identifier: GPL-3.0-or-later
// The replaced file under faults: a full disk, a file-size limit, signals.
// Each case runs in a child process (a small tmpfs of its own, a limit of
// its own, an ordinary user's rights, or the signal that ends it) and tells
// what it found as one line of text.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "io/replaced_file.h"
#include "io/temp_file_registry.h"
#include "io_fixture.h"
#include "support/small_disk.h"
#include "support/unprivileged.h"

namespace cie {
namespace {

namespace fs = std::filesystem;

// Which way a file in `folder` is written: through a temporary file in a
// folder anyone may write, or in place in a folder only root may write
// (the file itself the ordinary user's); ByName as Temp, by a library that
// opens the file by name in a folder of the writer's own.
enum class Way { Temp, InPlace, ByName };

const char* NameOf(Way way) {
    return way == Way::Temp ? "temporary file" : way == Way::InPlace ? "in place" : "by name";
}

// Makes folder/x.csv with `oldBytes`, for an ordinary user to replace `way`.
void PrepareTarget(const fs::path& folder, Way way, const std::string& oldBytes) {
    fs::permissions(folder, way != Way::InPlace ? fs::perms::all
                                                : fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                      fs::perms::others_read | fs::perms::others_exec);
    test::WriteBytes(folder / "x.csv", oldBytes);
    if (::geteuid() == 0 && ::chown((folder / "x.csv").c_str(), test::kNobody, test::kNobody) != 0)
        ADD_FAILURE() << "chown";
}

// "error text|old|entries" after replacing folder/x.csv with `newBytes`.
std::string Outcome(const fs::path& folder, const std::string& error, const std::string& oldBytes,
                    const std::string& newBytes) {
    const std::string now = test::ReadBytes(folder / "x.csv");
    std::string found = error + "|" +
                        (now == oldBytes   ? "old"
                         : now == newBytes ? "new"
                                           : "cut to " + std::to_string(now.size()));
    for (const std::string& name : test::FolderEntries(folder)) found += "|" + name;
    return found;
}

// One replacement of x.csv (old bytes by new ones, `Way`) and what it left.
struct FaultCase {
    const char* Rule;
    cie::Way Way;
    std::size_t OldSize, NewSize;
    std::string Expected;  // as Outcome gives it
};

class ReplacedFileFaultsTest : public test::IoTest {};

TEST_F(ReplacedFileFaultsTest, FullDiskLeavesTheOldFileWhole) {
    ASSERT_TRUE(test::CanMountSmallDisk())
        << "mounting a small tmpfs needs root (ctest runs this test only in a tree configured as root)";
    const fs::path disk = dir_ / "disk";
    fs::create_directory(disk);
    const std::string path = (disk / "x.csv").string();
    const std::string full = "Unable to write to " + path + ": No space left on device";
    // A 64 KB disk.
    const FaultCase cases[] = {
        {"new file bigger than the free space", Way::Temp, 8 << 10, 100 << 10, full + "|old|x.csv"},
        {"in place: the new text does not fit after the old", Way::InPlace, 24 << 10, 48 << 10, full + "|old|x.csv"},
        {"in place: the new text fits after the old", Way::InPlace, 8 << 10, 20 << 10, "|new|x.csv"},
        {"in place: shorter new text", Way::InPlace, 20 << 10, 8 << 10, "|new|x.csv"},
    };
    for (const FaultCase& c : cases) {
        const std::string oldBytes(c.OldSize, 'o'), newBytes(c.NewSize, 'n');
        const std::string found = test::OnSmallDisk(disk.string(), 64 << 10, [&] {
            PrepareTarget(disk, c.Way, oldBytes);
            const std::string error = test::AsUnprivilegedUser([&] { return test::Replace(path, newBytes); });
            return Outcome(disk, error, oldBytes, newBytes);
        });
        EXPECT_EQ(found, c.Expected) << NameOf(c.Way) << ": " << c.Rule;
    }
}

TEST_F(ReplacedFileFaultsTest, FileSizeLimitLeavesTheOldFileWhole) {
    const std::string path = At("x.csv");
    const std::string tooLarge = "Unable to write to " + path + ": File too large";
    // A limit of 100 KB.
    const FaultCase cases[] = {
        {"new file over the limit", Way::Temp, 50 << 10, 120 << 10, tooLarge + "|old|x.csv"},
        {"in place: old and new text together over the limit", Way::InPlace, 50 << 10, 60 << 10,
         tooLarge + "|old|x.csv"},
        {"in place: old file already over the limit", Way::InPlace, 214 << 10, 8 << 10, tooLarge + "|old|x.csv"},
        {"in place: both within the limit", Way::InPlace, 30 << 10, 40 << 10, "|new|x.csv"},
    };
    for (const FaultCase& c : cases) {
        const std::string oldBytes(c.OldSize, 'o'), newBytes(c.NewSize, 'n');
        PrepareTarget(dir_, c.Way, oldBytes);
        const std::string error = test::AsUnprivilegedUser([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100 << 10, 100 << 10};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("<no limit>");
            return test::Replace(path, newBytes);
        });
        EXPECT_EQ(Outcome(dir_, error, oldBytes, newBytes), c.Expected) << NameOf(c.Way) << ": " << c.Rule;
    }
}

// A child that starts replacing folder/x.csv `way`, writes part of the new
// text, says so, and waits to be ended by a signal.
pid_t StartWriterThatWaits(const std::string& path, Way way) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        if (way == Way::InPlace && ::geteuid() == 0 && (::setgid(test::kNobody) != 0 || ::setuid(test::kNobody) != 0))
            ::_exit(3);
        InstallTempFileCleanup();
        ReplacedFile file;
        if (way == Way::ByName) {
            file.Open(path, ReplaceMode::ByName);
            test::WriteBytes(file.TempPath(), std::string(128 << 10, 'n'));
        } else {
            file.Open(path);
            file.Write(std::string(128 << 10, 'n'));
        }
        if (::write(ready[1], "r", 1) != 1) ::_exit(4);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    const bool started = ::read(ready[0], &said, 1) == 1;
    ::close(ready[0]);
    return started ? child : -1;
}

TEST_F(ReplacedFileFaultsTest, SignalThatEndsTheProcessLeavesNoTemporaryFileAndTheOldFile) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const Way way : {Way::Temp, Way::InPlace, Way::ByName}) {
            const std::string oldBytes = "old " + std::to_string(signal);
            PrepareTarget(dir_, way, oldBytes);
            const pid_t child = StartWriterThatWaits(At("x.csv"), way);
            ASSERT_GT(child, 0) << NameOf(way);
            ASSERT_EQ(::kill(child, signal), 0);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
                << "ended as the signal would have ended it: " << status << ", " << NameOf(way);
            EXPECT_EQ(Outcome(dir_, "", oldBytes, ""), "|old|x.csv") << "signal " << signal << ", " << NameOf(way);
        }
    }
}

}  // namespace
}  // namespace cie
