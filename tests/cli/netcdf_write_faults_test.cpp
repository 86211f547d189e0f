// SPDX-License-Identifier: GPL-3.0-or-later
// The NetCDF writers of `cie` as they run in the world (those of a data set on
// another grid too): a file-size limit that fails the write, and another user
// who swaps what the writer is about to open for a link to the writer's own
// private file.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "netcdf_source/cf_fixture.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/small_disk.h"
#include "support/unprivileged.h"
#include "support/year_data.h"

namespace cie {
namespace {

namespace fs = std::filesystem;

struct Writer {
    const char* Command;
    std::vector<std::string> Args;  // OUT is "OUT"
};

// Each writer over the years 1958 and 1960, both with a file (no notices).
const Writer kWriters[] = {
    {"grid-stats", {"grid-stats", "OUT", "--years", "1958-1958"}},
    {"to-netcdf", {"to-netcdf", "OUT", "--years", "1960"}},
    {"compare", {"compare", "1958-1958", "1960-1960", "OUT"}},
};

// The writers of a data set on a grid of its own (other.nc: 2000-2001).
const Writer kOtherGridWriters[] = {
    {"to-netcdf", {"to-netcdf", "OUT"}},
    {"compare", {"compare", "2000-2000", "2001-2001", "OUT"}},
};

std::vector<std::string> WithOutput(const Writer& w, const std::string& data, const std::string& out) {
    std::vector<std::string> args{"--data", data};
    for (const std::string& arg : w.Args) args.push_back(arg == "OUT" ? out : arg);
    return args;
}

class NetcdfWriteFaults : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        work_ = test::FreshFolder(std::string(info->test_suite_name()) + "_" + info->name());
        fs::create_directory(work_ / "data");
        test::YearData().Dose(1, 1, 50, 0, "2.5").WriteTo(work_ / "data", 1958);
        test::YearData().Dose(3, 7, 50, 0, "12.3456").WriteTo(work_ / "data", 1960);
    }
    fs::path work_;
};

TEST_F(NetcdfWriteFaults, FileSizeLimitEndsEachWriterWithStatus1AndKeepsTheOlderFile) {
    for (const Writer& w : kWriters) {
        test::WriteBytes(work_ / "out.nc", "older");
        test::ProgramStart start;
        start.Folder = work_.string();
        start.FileSizeLimit = 20 << 10;
        const test::ProgramEnd end = test::RunProgram(CIE_PROGRAM, WithOutput(w, "data", "out.nc"), start);
        EXPECT_EQ(end.Status, 1) << w.Command << " (139: a crash at exit)";
        EXPECT_EQ(end.Err, "cie: Unable to write to out.nc: NetCDF: HDF error.\n") << w.Command;
        EXPECT_EQ(test::ReadBytes(work_ / "out.nc"), "older") << w.Command;
        EXPECT_EQ(test::FolderEntries(work_), (std::vector<std::string>{"data", "out.nc"})) << w.Command;
    }
}

TEST_F(NetcdfWriteFaults, OnAnotherGridFileSizeLimitEndsEachWriterWithStatus1AndKeepsTheOlderFile) {
    // 0.5 degrees, two years of days: the copy needs megabytes.
    test::CfFixture f;
    f.Lats.clear();
    f.Lons.clear();
    for (int i = 0; i < 20; ++i) f.Lats.push_back(30.25 + 0.5 * i);
    for (int i = 0; i < 30; ++i) f.Lons.push_back(100.25 + 0.5 * i);
    f.Times.clear();
    for (int day = 0; day < 731; ++day) f.Times.push_back(day);
    test::WriteCfFixture(f, work_ / "other.nc");
    for (const Writer& w : kOtherGridWriters) {
        test::WriteBytes(work_ / "out.nc", "older");
        test::ProgramStart start;
        start.Folder = work_.string();
        start.FileSizeLimit = 20 << 10;
        const test::ProgramEnd end = test::RunProgram(CIE_PROGRAM, WithOutput(w, "other.nc", "out.nc"), start);
        EXPECT_EQ(end.Status, 1) << w.Command << " (139: a crash at exit)";
        EXPECT_EQ(end.Err, "cie: Unable to write to out.nc: NetCDF: HDF error.\n") << w.Command;
        EXPECT_EQ(test::ReadBytes(work_ / "out.nc"), "older") << w.Command;
        EXPECT_EQ(test::FolderEntries(work_), (std::vector<std::string>{"data", "other.nc", "out.nc"})) << w.Command;
    }
}

TEST_F(NetcdfWriteFaults, FullDiskEndsEachWriterWithStatus1AndLeavesNothing) {
    ASSERT_TRUE(test::CanMountSmallDisk())
        << "mounting a small tmpfs needs root (ctest runs this test only in a tree configured as root)";
    const fs::path disk = work_ / "disk";
    fs::create_directory(disk);
    // Each file needs more than 16 KB; to-netcdf needs megabytes.
    for (const std::size_t size : {std::size_t{16} << 10, std::size_t{24} << 10}) {
        for (const Writer& w : kWriters) {
            const std::string found = test::OnSmallDisk(disk.string(), size, [&] {
                test::ProgramStart start;
                start.Folder = work_.string();
                const test::ProgramEnd end = test::RunProgram(CIE_PROGRAM, WithOutput(w, "data", "disk/out.nc"), start);
                std::string entries;
                for (const std::string& name : test::FolderEntries(disk)) entries += "|" + name;
                return std::to_string(end.Status) + "|" + end.Err + entries;
            });
            EXPECT_EQ(found, "1|cie: Unable to write to disk/out.nc: NetCDF: HDF error.\n")
                << w.Command << ", a disk of " << size << " bytes";
        }
    }
}

// Another user's process that, in `shared`, replaces every new temporary
// file of the writer by a link to `victim`, and every new temporary folder
// by a folder of its own holding such a link (the writer's moved aside).
// Writes a byte to `report` for each swap it made.
[[noreturn]] void SwapForLinks(const fs::path& shared, const fs::path& victim, const std::string& inner, uid_t user,
                               int report) {
    if (::setgid(user) != 0 || ::setuid(user) != 0) ::_exit(3);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, shared.c_str(), IN_CREATE | IN_MOVED_TO) < 0) ::_exit(4);
    alignas(inotify_event) char events[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(watch, events, sizeof events);
        if (n <= 0) continue;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const std::string name = event->len > 0 ? event->name : "";
            if (name.empty() || name[0] != '.' || name.find(".cie-") == std::string::npos || name.ends_with(".moved"))
                continue;
            const fs::path path = shared / name;
            struct stat info {};
            if (::lstat(path.c_str(), &info) != 0 || info.st_uid == user) continue;
            bool swapped = false;
            if (S_ISREG(info.st_mode)) {
                swapped = ::unlink(path.c_str()) == 0 && ::symlink(victim.c_str(), path.c_str()) == 0;
            } else if (S_ISDIR(info.st_mode)) {
                const std::string aside = path.string() + ".moved";
                swapped = ::rename(path.c_str(), aside.c_str()) == 0 && ::mkdir(path.c_str(), 0777) == 0 &&
                          ::symlink(victim.c_str(), (path / inner).c_str()) == 0;
            }
            if (swapped && ::write(report, "s", 1) != 1) ::_exit(5);
        }
    }
}

TEST_F(NetcdfWriteFaults, SecondUserRacingTheWriterCannotMakeItWriteAnotherFile) {
    ASSERT_EQ(::geteuid(), 0u) << "two users need root to start them (ctest runs this test only as root)";
    const uid_t victimUser = test::kNobody, otherUser = test::kNobody - 1;
    // The victim's private file, in a folder only the victim can enter.
    const fs::path home = work_ / "home";
    fs::create_directory(home);
    const fs::path secret = home / "secret.txt";
    test::WriteBytes(secret, "private");
    ASSERT_EQ(::chown(home.c_str(), victimUser, victimUser), 0);
    ASSERT_EQ(::chown(secret.c_str(), victimUser, victimUser), 0);
    fs::permissions(home, fs::perms::owner_all);
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    // A folder anyone may write, without the sticky bit.
    const fs::path shared = work_ / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t other = ::fork();
    if (other == 0) {
        ::close(report[0]);
        SwapForLinks(shared, secret, "g.nc", otherUser, report[1]);
    }
    ::close(report[1]);
    ::usleep(100 * 1000);  // its watch in place
    int swaps = 0;
    for (int round = 0; round < 5; ++round) {
        for (const Writer& w : kWriters) {
            test::ProgramStart start;
            start.Folder = work_.string();
            start.User = victimUser;
            const test::ProgramEnd end = test::RunProgram(CIE_PROGRAM, WithOutput(w, "data", "shared/g.nc"), start);
            EXPECT_EQ(end.Status, 0) << w.Command << ": " << end.Err;
            EXPECT_TRUE(test::ReadBytes(secret) == "private")
                << w.Command << ", round " << round << ": the private file was written";
            EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write) << w.Command;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shared / "g.nc"))) << w.Command << ", round " << round;
            EXPECT_TRUE(test::ReadBytes(shared / "g.nc").starts_with("\x89HDF"))
                << w.Command << ": not a NetCDF-4 file";
            fs::remove(shared / "g.nc");
            char said[256];
            ::usleep(20 * 1000);
            ::fcntl(report[0], F_SETFL, O_NONBLOCK);
            for (ssize_t n; (n = ::read(report[0], said, sizeof said)) > 0;) swaps += static_cast<int>(n);
        }
        if (HasFailure()) break;
    }
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    ::close(report[0]);
    EXPECT_GT(swaps, 0) << "the other user never got to swap anything: the race was not run";
}

}  // namespace
}  // namespace cie
