// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/replaced_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>

#include "io/temp_file_name.h"
#include "io_fixture.h"
#include "support/small_disk.h"
#include "support/unprivileged.h"

namespace cie {
namespace {

namespace fs = std::filesystem;
using test::FolderEntries;
using test::ReadBytes;
using test::Replace;

// Runs replacements on real files, links, pipes and devices and checks the bytes, permissions and
// folder entries they leave. A ReplacedFile is opened, written and committed in that order; in
// ByName mode the content is written to TempPath by other code instead of through Write. One that
// is dropped uncommitted has to leave the old file and nothing beside it. Temporary names carry a
// host tag and a process id, and the last test shows their use: a replacement clears away
// leftovers whose process on this host has ended.
class ReplacedFileTest : public test::IoTest {};

TEST_F(ReplacedFileTest, TargetThatCannotBeWrittenFailsAtOpenAndChangesNothing) {
    fs::create_directory(dir_ / "folder.csv");
    test::WriteBytes(dir_ / "read-only.csv", "kept");
    // Root may open a file for writing whatever its mode bits say, so the refusal expected below
    // cannot rest on the open call alone when the tests run as root.
    fs::permissions(dir_ / "read-only.csv", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The two links name each other, so following them reaches no file; self.csv is the shortest
    // loop of that kind.
    fs::create_symlink("loop-b.csv", dir_ / "loop-a.csv");
    fs::create_symlink("loop-a.csv", dir_ / "loop-b.csv");
    fs::create_symlink("self.csv", dir_ / "self.csv");
    // Opening a FIFO for writing normally blocks until a reader comes. With O_NONBLOCK it fails at
    // once with ENXIO, whose text is the "No such device or address" expected below.
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    struct Case {
        const char* Rule;
        std::string Path;
        ReplaceMode Mode;
        std::string Reason;
    };
    const Case cases[] = {
        {"missing folder", At("none/x.csv"), ReplaceMode::AnyTarget, "No such file or directory"},
        {"a folder under that name", At("folder.csv"), ReplaceMode::AnyTarget, "Is a directory"},
        {"name too long", At(std::string(300, 'n') + ".csv"), ReplaceMode::AnyTarget, "File name too long"},
        {"empty name", "", ReplaceMode::AnyTarget, "No such file or directory"},
        {"no write bit is read-only, even for root", At("read-only.csv"), ReplaceMode::AnyTarget, "Permission denied"},
        {"symlink loop", At("loop-a.csv"), ReplaceMode::AnyTarget, "Too many levels of symbolic links"},
        {"symlink to itself", At("self.csv"), ReplaceMode::AnyTarget, "Too many levels of symbolic links"},
        {"FIFO without a reader is an error, not a hang", At("fifo"), ReplaceMode::AnyTarget,
         "No such device or address"},
        {"device where only a regular file will do", "/dev/null", ReplaceMode::RegularFileOnly,
         "it is a pipe or a device, not a regular file"},
        {"FIFO for a writer by name", At("fifo"), ReplaceMode::ByName, "it is a pipe or a device, not a regular file"},
    };
    // Taken once the set-up is complete, so that anything a failed Open adds or removes shows as a
    // difference.
    const std::vector<std::string> before = FolderEntries(dir_);
    for (const Case& c : cases) {
        ReplacedFile file;
        try {
            file.Open(c.Path, c.Mode);
            ADD_FAILURE() << c.Rule << ": opened";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.what(), "Unable to write to " + c.Path + ": " + c.Reason) << c.Rule;
        }
        // The ReplacedFile is still alive at this point, so Open itself must have cleaned up; the
        // destructor has not run yet.
        EXPECT_EQ(FolderEntries(dir_), before) << c.Rule;
    }
    EXPECT_EQ(ReadBytes(dir_ / "read-only.csv"), "kept");
}

TEST_F(ReplacedFileTest, LinksAreFollowedToTheFileTheyName) {
    fs::create_directory(dir_ / "sub");
    test::WriteBytes(dir_ / "sub" / "old.csv", "old");
    // This is mode 0640. A new file under the common umask 022 would get 0644, so a mode that was
    // kept can be told from a fresh one.
    fs::permissions(dir_ / "sub" / "old.csv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A relative link counts from the folder the link is in, here dir_, and not from the working
    // directory of the process.
    fs::create_symlink("sub/old.csv", dir_ / "to-old.csv");
    fs::create_symlink("to-old.csv", dir_ / "to-link.csv");
    fs::create_symlink("sub/new.csv", dir_ / "dangling.csv");
    fs::create_symlink(dir_ / "sub" / "absolute.csv", dir_ / "absolute-link.csv");
    struct Case {
        const char* Rule;
        const char* Link;
        fs::path Named;
        unsigned Mode;  // of the file written
    };
    // The first two cases write old.csv one after the other, so the second also shows that 0640
    // outlives a replacement. The dangling links create their files, which get 0666 less the
    // umask: 0644 with 022.
    const Case cases[] = {
        {"link: the file it names is replaced with its permissions", "to-old.csv", dir_ / "sub" / "old.csv", 0640},
        {"link to a link", "to-link.csv", dir_ / "sub" / "old.csv", 0640},
        {"dangling link creates the file it names", "dangling.csv", dir_ / "sub" / "new.csv", 0666 & ~test::Umask()},
        {"dangling absolute link", "absolute-link.csv", dir_ / "sub" / "absolute.csv", 0666 & ~test::Umask()},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("through ") + c.Link;
        EXPECT_EQ(Replace(At(c.Link), text), "") << c.Rule;
        // Renaming the temporary file onto the path as given would put a regular file in the
        // link's place, so the rename has to go to the file at the end of the links.
        EXPECT_TRUE(fs::is_symlink(dir_ / c.Link)) << c.Rule << ": the link stays a link";
        EXPECT_EQ(ReadBytes(c.Named), text) << c.Rule;
        EXPECT_EQ(test::ModeOf(c.Named), c.Mode) << c.Rule;
    }
    EXPECT_EQ(FolderEntries(dir_),
              (std::vector<std::string>{"absolute-link.csv", "dangling.csv", "sub", "to-link.csv", "to-old.csv"}));
    EXPECT_EQ(FolderEntries(dir_ / "sub"), (std::vector<std::string>{"absolute.csv", "new.csv", "old.csv"}));
}

TEST_F(ReplacedFileTest, UncommittedFileLeavesTheOldOneAndNoTemporary) {
    test::WriteBytes(dir_ / "x.csv", "old");
    {
        ReplacedFile file;
        file.Open(At("x.csv"));
        file.Write("new, never committed");
        // The two entries are x.csv and the temporary file. Being in one folder keeps both on one
        // filesystem, which rename needs.
        EXPECT_EQ(FolderEntries(dir_).size(), 2u) << "the temporary file is beside the target";
    }
    EXPECT_EQ(ReadBytes(dir_ / "x.csv"), "old");
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"x.csv"}));
}

TEST_F(ReplacedFileTest, PipeWithAReaderAndDevicesAreWrittenDirectly) {
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    // A read end has to be open before Replace, or its open fails as in the first test. O_NONBLOCK
    // lets this open return without a writer, so a single process can hold both ends.
    const int reader = ::open(At("fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(Replace(At("fifo"), "through the pipe"), "");
    char received[64] = {};
    // The text stays in the pipe's buffer after the writer has closed its end. It is 16 bytes
    // long, and the zeros left in the array end the string for the comparison below.
    EXPECT_EQ(::read(reader, received, sizeof received), 16);
    ::close(reader);
    EXPECT_STREQ(received, "through the pipe");
    EXPECT_EQ(Replace("/dev/null", "gone"), "");
    // What /dev/stdout names in a pipeline: a link of /proc to a pipe without a path.
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The text of this link has the form pipe:[N], which leads to no file when followed as a name.
    // Only opening the /proc path itself reaches the pipe.
    EXPECT_EQ(Replace("/proc/self/fd/" + std::to_string(pipe[1]), "into a pipeline"), "");
    ::close(pipe[1]);
    char piped[64] = {};
    EXPECT_EQ(::read(pipe[0], piped, sizeof piped), 15);
    ::close(pipe[0]);
    EXPECT_STREQ(piped, "into a pipeline");
    // A rename would have left a regular file under this name.
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"fifo"}));
}

TEST_F(ReplacedFileTest, ByNameWriterGetsANewPathInAFolderOfItsOwnBesideTheTarget) {
    test::WriteBytes(dir_ / "x.nc", "old");
    fs::permissions(dir_ / "x.nc", fs::perms::owner_read | fs::perms::owner_write);
    ReplacedFile file;
    file.Open(At("x.nc"), ReplaceMode::ByName);
    EXPECT_FALSE(fs::exists(file.TempPath())) << "the library creates the file itself";
    // The folder the path leads to is a new one beside the target, only this user's.
    const std::vector<std::string> entries = FolderEntries(dir_);
    ASSERT_EQ(entries.size(), 2u);
    // A leading dot sorts before "x", so the new folder is the first entry and the target the
    // second.
    const fs::path own = dir_ / entries[0];
    EXPECT_EQ(entries[1], "x.nc");
    EXPECT_TRUE(fs::is_directory(own));
    EXPECT_EQ(test::ModeOf(own), 0700u);
    EXPECT_TRUE(fs::equivalent(fs::path(file.TempPath()).parent_path(), own));
    // The folder's name carries the process id, by which a later run can tell a leftover from a
    // folder still in use.
    EXPECT_EQ(TempFileOwner(own.filename().string(), ThisHostTag()), ::getpid());
    test::WriteBytes(file.TempPath(), "written by name");
    file.Commit();
    EXPECT_EQ(ReadBytes(dir_ / "x.nc"), "written by name");
    // WriteBytes created the new file with whatever mode the umask left; 0600 is the old file's
    // mode, taken over by the replacement.
    EXPECT_EQ(test::ModeOf(dir_ / "x.nc"), 0600u);
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"x.nc"}));
}

TEST_F(ReplacedFileTest, ByNameWriterThatGivesUpLeavesTheOldFileAndNoFolder) {
    test::WriteBytes(dir_ / "x.nc", "old");
    {
        ReplacedFile file;
        file.Open(At("x.nc"), ReplaceMode::ByName);
        // The folder now has a file in it, so giving up has to remove both: an rmdir alone would
        // fail.
        test::WriteBytes(file.TempPath(), "half");
    }
    EXPECT_EQ(ReadBytes(dir_ / "x.nc"), "old");
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"x.nc"}));
    // Its file gone before the commit (the folder emptied by someone): the real reason.
    ReplacedFile file;
    // Nothing is written to TempPath, so Commit finds no file to put in place. The error has to
    // name the target the caller asked for, not the temporary path.
    file.Open(At("x.nc"), ReplaceMode::ByName);
    try {
        file.Commit();
        ADD_FAILURE() << "a commit without the file";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + At("x.nc") + ": No such file or directory");
    }
    // The object is still in scope, so the failed Commit has already removed the folder without
    // waiting for the destructor.
    EXPECT_EQ(FolderEntries(dir_), (std::vector<std::string>{"x.nc"}));
}

TEST(TempFileName, NamesTheHostAndProcessAndIsRecognisedOnlyOnThatHost) {
    const std::string host = ThisHostTag();
    const std::string other = "otherhost_7e04c7de_4026531836";
    struct Case {
        const char* Rule;
        std::string Name;
        pid_t Owner;
    };
    // The form is a dot, the target's name, ".cie-", the host tag, the process id, a try number
    // and ".tmp". An owner of 0 means the name is not one of this host's. Where the target's own
    // name holds ".cie-", the last mark counts, and the tag must match from its first character,
    // or "a" plus our tag would pass.
    const Case cases[] = {
        {"a name made for a file", TempFileName("x.csv", host, 4242, 0, 255), 4242},
        {"a name made for a long file name", TempFileName(std::string(300, 'n'), host, 17, 3, 255), 17},
        {"its form", ".x.csv.cie-" + host + "-12-0.tmp", 12},
        {"a name with the mark in it", ".x.cie-1-2.csv.cie-" + host + "-12-0.tmp", 12},
        {"another host's", TempFileName("x.csv", other, 4242, 0, 255), 0},
        {"a host whose tag ends like ours", ".x.csv.cie-a" + host + "-12-0.tmp", 0},
        {"no host (an older form)", ".x.csv.cie-12-0.tmp", 0},
        {"a name without the leading dot is not ours", "x.csv.cie-" + host + "-12-0.tmp", 0},
        {"no try number", ".x.csv.cie-" + host + "-12.tmp", 0},
        {"no process id", ".x.csv.cie-" + host + "--0.tmp", 0},
        {"letters for the process id", ".x.csv.cie-" + host + "-ab-0.tmp", 0},
        {"a sign before the process id", ".x.csv.cie-" + host + "-+12-0.tmp", 0},
        {"another ending", ".x.csv.cie-" + host + "-12-0.new", 0},
        {"a file of the user's", "notes.tmp", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TempFileOwner(c.Name, host), c.Owner) << c.Rule << ": " << c.Name;
    EXPECT_EQ(TempFileOwner(TempFileName("x.csv", other, 4242, 0, 255), other), 4242);
    EXPECT_EQ(TempFileName("x.csv", "h_1_2", 4242, 0, 255), ".x.csv.cie-h_1_2-4242-0.tmp");
    // The last argument is the longest name allowed. The 300 characters are cut until tag, process
    // id and ending fit, giving exactly 255, and the owner 17 can still be read from the result in
    // the table above.
    EXPECT_EQ(TempFileName(std::string(300, 'n'), host, 17, 3, 255).size(), 255u);
}

TEST(TempFileName, HostTagHoldsTheHostNameBootAndPidNamespace) {
    char name[256] = {};
    // One byte is held back so that the array ends in a zero even if the host name is cut.
    ASSERT_EQ(::gethostname(name, sizeof name - 1), 0);
    std::string host = name;
    // Characters other than letters, digits and dots turn into dots: my-host gives my.host. A dash
    // would clash with those around the process id, and an underscore with the separators inside
    // the tag.
    for (char& ch : host)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '.') ch = '.';
    const std::string tag = ThisHostTag();
    EXPECT_EQ(tag.rfind(host + "_", 0), 0u) << tag;
    // The boot id changes with every start of the system, so process ids from before a restart are
    // not taken for current ones.
    const std::string boot = ReadBytes("/proc/sys/kernel/random/boot_id").substr(0, 8);
    EXPECT_NE(tag.find("_" + boot + "_"), std::string::npos) << tag;
    const std::string pidNamespace = fs::read_symlink("/proc/self/ns/pid").string();  // pid:[N]
    // Cuts off "pid:[" in front and "]" at the end: pid:[4026531836] has 16 characters, of which
    // the 10 from position 5 on are kept.
    EXPECT_TRUE(tag.ends_with("_" + pidNamespace.substr(5, pidNamespace.size() - 6))) << tag;
    EXPECT_EQ(tag.find_first_of("-/ "), std::string::npos) << tag;
}

TEST_F(ReplacedFileTest, OnlyThisHostsOrphansOfProcessesThatNoLongerRunAreRemoved) {
    // The child ends at once and is then waited for. Until waitpid it would remain a zombie, whose
    // process id still counts as existing.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string host = ThisHostTag();
    const std::string orphan = TempFileName("x.csv", host, gone, 0, 255);
    const std::string orphanFolder = TempFileName("x.nc", host, gone, 0, 255);
    const std::string live = TempFileName("x.csv", host, ::getppid(), 0, 255);  // a running process's
    // Another host's, or a container's with its own process ids: its process
    // id says nothing here.
    const std::string otherHost = TempFileName("x.csv", "otherhost_7e04c7de_4026531836", gone, 0, 255);
    // It holds the ended process's id and still has to stay: without a host tag nothing tells
    // where that process ran.
    const std::string olderForm = ".x.csv.cie-" + std::to_string(gone) + "-0.tmp";
    for (const std::string& name : {orphan, live, otherHost, olderForm, std::string("notes.tmp")})
        test::WriteBytes(dir_ / name, "left");
    // What a ByName writer leaves is a folder with a file in it, so the clearing has to take the
    // contents too.
    fs::create_directory(dir_ / orphanFolder);
    test::WriteBytes(dir_ / orphanFolder / "x.nc", "left");
    // The target is neither x.csv nor x.nc, so leftovers are found by looking through the folder,
    // not by the name of the file being replaced.
    EXPECT_EQ(Replace(At("other.csv"), "new"), "");
    std::vector<std::string> expected{live, otherHost, olderForm, "notes.tmp", "other.csv"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(dir_), expected);
}

}  // namespace
}  // namespace cie
