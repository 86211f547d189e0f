// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/small_disk.h"
#include "support/unprivileged.h"
#include "text/platform_error.h"

namespace cie {
namespace {

namespace fs = std::filesystem;

// Exercises the settings file from the text inwards to the disk. Two tables pin how WithIniValue
// edits and FindIniValue reads one entry of a text in memory. The IniFileTest cases then run
// WriteIniString and ReadIniString on real files: missing, read-only, linked, oversized, a FIFO,
// on a full disk or under a size limit. Where a write is refused, the tests look for one error
// text, the old bytes still in place and no temporary file left behind. Cases that need other
// rights or limits run in a child, which hands its outcome back as a string.
TEST(IniText, WritingAnEntry) {
    struct Case {
        const char* Rule;
        std::string Before, After;
    };
    // A replaced entry keeps the spelling of its key but loses the blanks around it: "pATH=/old"
    // becomes "pATH=/x", while "  Path = /old " becomes "Path=/x". A header such as "[ CIE ]" is
    // not rewritten. A new entry goes before the blank line that ends a section, not after it, and
    // lines that are added end in CR LF.
    const Case cases[] = {
        {"empty text gets the section and the entry", "", "[CIE]\r\nPath=/x\r\n"},
        {"existing entry is replaced in its own line", "[CIE]\r\nPath=/old\r\nData=/d\r\n",
         "[CIE]\r\nPath=/x\r\nData=/d\r\n"},
        {"section and key match without regard to case", "[cie]\r\npATH=/old\r\n", "[cie]\r\npATH=/x\r\n"},
        {"blanks around names and the = are tolerated", "[ CIE ]\r\n  Path = /old \r\n", "[ CIE ]\r\nPath=/x\r\n"},
        {"missing key goes after the section's last entry", "[CIE]\r\nData=/d\r\n\r\n[Other]\r\nk=v\r\n",
         "[CIE]\r\nData=/d\r\nPath=/x\r\n\r\n[Other]\r\nk=v\r\n"},
        {"missing key in an empty section goes after its header", "[CIE]\r\n[Other]\r\n",
         "[CIE]\r\nPath=/x\r\n[Other]\r\n"},
        {"missing section is added at the end", "[Other]\r\nk=v\r\n", "[Other]\r\nk=v\r\n[CIE]\r\nPath=/x\r\n"},
        {"a last line without line end gets one first", "[Other]\r\nk=v", "[Other]\r\nk=v\r\n[CIE]\r\nPath=/x\r\n"},
        {"comments, other sections and LF lines keep their bytes",
         "; mine\n[A]\r\nPath=/a\n[CIE]\r\n;Path=/commented\r\nPath=/old\r\n[B]\nx\n",
         "; mine\n[A]\r\nPath=/a\n[CIE]\r\n;Path=/commented\r\nPath=/x\r\n[B]\nx\n"},
        {"the same key in a later section is left alone", "[CIE]\r\nPath=/1\r\n[X]\r\nPath=/2\r\n",
         "[CIE]\r\nPath=/x\r\n[X]\r\nPath=/2\r\n"},
        {"only the first of two entries is replaced", "[CIE]\r\nPath=/1\r\nPath=/2\r\n",
         "[CIE]\r\nPath=/x\r\nPath=/2\r\n"},
        {"a key that only starts alike is another key", "[CIE]\r\nPathX=/1\r\n", "[CIE]\r\nPathX=/1\r\nPath=/x\r\n"},
    };
    // The whole text is compared, so a change to any byte outside the entry fails the case too.
    for (const Case& c : cases) EXPECT_EQ(WithIniValue(c.Before, "CIE", "Path", "/x"), c.After) << c.Rule;
}

TEST(IniText, ReadingAnEntry) {
    struct Case {
        const char* Rule;
        std::string Text;
        // nullopt stands for no such entry, which differs from an entry with an empty value.
        std::optional<std::string> Value;
    };
    // Reading follows the same matching as writing: the first of two equal keys counts, which is
    // also the one a write replaces, so a value written is the value read back.
    const Case cases[] = {
        {"entry found", "[CIE]\r\nPath=/x\r\n", "/x"},
        {"case of section and key does not matter", "[cIe]\npath=/x\n", "/x"},
        {"empty value is a value", "[CIE]\r\nPath=\r\n", ""},
        {"blanks around the value are dropped", "[CIE]\r\nPath =  /x y  \r\n", "/x y"},
        {"missing key", "[CIE]\r\nData=/d\r\n", std::nullopt},
        {"missing section", "[Other]\r\nPath=/x\r\n", std::nullopt},
        {"key of another section", "[CIE]\r\n[Other]\r\nPath=/x\r\n", std::nullopt},
        {"key before any section", "Path=/x\r\n[CIE]\r\n", std::nullopt},
        {"commented entry", "[CIE]\r\n;Path=/x\r\n", std::nullopt},
        {"first of two entries", "[CIE]\r\nPath=/1\r\nPath=/2\r\n", "/1"},
        {"last line without line end", "[CIE]\r\nPath=/x", "/x"},
        {"empty text", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FindIniValue(c.Text, "CIE", "Path"), c.Value) << c.Rule;
}

// Gives each test a folder named after it, holding at most the files the test makes itself. That
// lets a test count the folder's entries to find a leftover temporary file.
class IniFileTest : public ::testing::Test {
protected:
    // Removes what an interrupted earlier run may have left before making the folder. The settings
    // file itself is not created, so a test that calls no Put starts without one.
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("cie_ini_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = (dir_ / "CIE.ini").string();
    }
    // The error_code overloads report a failure in ec instead of throwing, so a test that never
    // made the file, or left it read-only, still gets its folder removed.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(file_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    // Opened as binary so that CR LF and LF stay distinct. A missing file gives the same empty
    // string as an empty one. Not for a FIFO: opening one for reading waits for a writer.
    std::string Contents() const {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Truncates and rewrites the file, so an existing one keeps its owner and permissions. The
    // temporary stream closes at the end of the statement, which puts the bytes in the file before
    // the caller goes on.
    void Put(const std::string& bytes) const { std::ofstream(file_, std::ios::binary) << bytes; }
    fs::path dir_;
    std::string file_;
};

TEST_F(IniFileTest, MissingFileIsCreatedWithCrLfLines) {
    WriteIniString(file_, "CIE", "Path", "/home/a");
    WriteIniString(file_, "CIE", "Data", "/home/a/data");
    EXPECT_EQ(Contents(), "[CIE]\r\nPath=/home/a\r\nData=/home/a/data\r\n");
    // Counts the folder's entries: one means that only the settings file is there.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(IniFileTest, ReadingAMissingFileGivesTheFallback) {
    EXPECT_EQ(ReadIniString(file_, "CIE", "Path", "fallback"), "fallback");
}

TEST_F(IniFileTest, ReadOnlyFileRaisesAndStaysAsItWas) {
    const std::string before = "; keep me\r\n[CIE]\r\nPath=/old\r\n";
    Put(before);
    // Only the file loses its write permission; the folder still takes new files. Renaming a new
    // file over this one would therefore succeed, so the refusal has to come from the file's own
    // permissions.
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        WriteIniString(file_, "CIE", "Path", "/new");
        // FAIL returns from the test at once, so the checks below run only after the expected
        // error.
        FAIL() << "no error raised";
    } catch (const PlatformError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file_);
    }
    EXPECT_EQ(Contents(), before);
    EXPECT_EQ(ReadIniString(file_, "CIE", "Path", "fallback"), "/old");
}

TEST_F(IniFileTest, WritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    Put("; keep me\r\n[CIE]\r\nPath=/old\r\n");
    // As root, the file goes to the unprivileged user and the folder to root. The child may then
    // write the file but not create another beside it.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file_.c_str(), test::kNobody, test::kNobody), 0);
        ASSERT_EQ(::chown(dir_.c_str(), 0, 0), 0);
    }
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    // A local copy, because a lambda cannot capture a member by name without capturing the whole
    // fixture.
    const std::string file = file_;
    // Success and failure both come back as text, since an exception or a failed assertion inside
    // the child would not reach this process. Both returns name std::string so that the lambda has
    // a single return type.
    const std::string outcome = test::AsUnprivilegedUser([&file] {
        try {
            WriteIniString(file, "CIE", "Path", "/new");
            return std::string("written");
        } catch (const PlatformError& e) {
            return std::string(e.what());
        }
    });
    EXPECT_EQ(outcome, "written");
    EXPECT_EQ(Contents(), "; keep me\r\n[CIE]\r\nPath=/new\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(IniFileTest, MissingFolderRaises) {
    const std::string inMissing = (dir_ / "absent" / "CIE.ini").string();
    // Neither a file nor its folder may appear: a missing parent is an error here, not something
    // to create.
    EXPECT_THROW(WriteIniString(inMissing, "CIE", "Path", "/x"), PlatformError);
    EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

TEST_F(IniFileTest, RewriteKeepsThePermissionsAndTheLinkedFile) {
    Put("[CIE]\r\nPath=/old\r\n");
    fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
    const std::string link = (dir_ / "link.ini").string();
    fs::create_symlink(file_, link);
    // Written through the link on purpose. Renaming a temporary file onto the link's own path
    // would turn the link into a plain file and leave the old text in the target. The mode 0600
    // must survive as well, though a newly created file would get its mode from elsewhere.
    WriteIniString(link, "CIE", "Path", "/new");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Contents(), "[CIE]\r\nPath=/new\r\n");
    EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// An ordinary user's settings file in a folder that takes no new file:
// the entry can only be written in place.
void LockFolderAroundFile(const fs::path& folder, const std::string& file) {
    // Only root may give files away, so the calls to chown are skipped for an ordinary user.
    // ADD_FAILURE records the problem without returning, which makes it usable in a helper.
    if (::geteuid() == 0 &&
        (::chown(file.c_str(), test::kNobody, test::kNobody) != 0 || ::chown(folder.c_str(), 0, 0) != 0))
        ADD_FAILURE() << "chown";
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

// "written", or the error's text, of WriteIniString as an ordinary user,
// after `prepare` (in the child only) set up a limit.
template <typename Prepare>
std::string WriteAsUser(const std::string& file, const std::string& value, Prepare&& prepare) {
    return test::AsUnprivilegedUser([&] {
        // This text equals neither "written" nor an error message, so a limit that could not be
        // set fails the test rather than passing unnoticed.
        if (!prepare()) return std::string("<not prepared>");
        try {
            WriteIniString(file, "CIE", "Path", value);
            return std::string("written");
        } catch (const PlatformError& e) {
            return std::string(e.what());
        }
    });
}

// A settings file with the program's two entries and a [Keep] section of
// `entries` entries of the user's own.
std::string SettingsWithKeepSection(std::size_t entries, std::size_t valueSize) {
    // Path stands at the front, so a longer value shifts all that follows. A write in place that
    // stops half-way would damage the [Keep] entries, and the comparison with the old text would
    // show it.
    std::string text = "[CIE]\r\nPath=/old\r\nData=/old/data\r\n[Keep]\r\n";
    for (std::size_t k = 0; k < entries; ++k)
        text += "key" + std::to_string(k) + "=" + std::string(valueSize, 'v') + "\r\n";
    return text;
}

TEST_F(IniFileTest, FullDiskLeavesAFileWrittenInPlaceWhole) {
    ASSERT_TRUE(test::CanMountSmallDisk())
        << "mounting a small tmpfs needs root (ctest runs this test only in a tree configured as root)";
    const fs::path disk = dir_ / "disk";
    fs::create_directory(disk);
    const std::string file = (disk / "CIE.ini").string();
    // Exactly 8032 bytes: 42 for the lines before the keys, 10 keys of 79 bytes and 90 of 80. In
    // blocks of 4096 bytes that is two blocks with 160 bytes to spare.
    const std::string before = SettingsWithKeepSection(100, 72);  // about 8 KB
    ASSERT_GT(before.size(), 8000u);
    // 32 << 10 is 32768 bytes, or eight blocks of 4096.
    const std::string found = test::OnSmallDisk(disk.string(), 32 << 10, [&] {
        std::ofstream(file, std::ios::binary) << before;
        // Fill the disk to the last block.
        {
            std::ofstream filler(disk / "filler", std::ios::binary);
            const std::string block(4096, 'f');
            // Flushing after each block makes a full disk show at once; without it the failure
            // could stay in the stream's buffer until the file is closed.
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
        }
        LockFolderAroundFile(disk, file);
        // The new value has 221 characters instead of 4, so the text grows by 217 bytes, more than
        // the 160 left in its second block. It needs a third block, and the filler has taken them
        // all.
        const std::string outcome =
            WriteAsUser(file, "/a/long/start/folder/" + std::string(200, 's'), [] { return true; });
        std::ifstream in(file, std::ios::binary);
        const std::string now(std::istreambuf_iterator<char>(in), {});
        // Joins the error and the state of the file in one string, so the single comparison at the
        // end covers both.
        return outcome + (now == before ? "|old" : "|changed to " + std::to_string(now.size()) + " bytes");
    });
    EXPECT_EQ(found, "Unable to write to " + file + "|old");
}

TEST_F(IniFileTest, FileSizeLimitLeavesTheFileWholeAndNoTemporary) {
    const std::string before = SettingsWithKeepSection(100, 2100);  // about 214 KB
    struct Case {
        const char* Rule;
        bool InPlace;
    };
    const Case cases[] = {
        {"through a temporary file", false},
        {"in place, in a folder that takes no new file", true},
    };
    for (const Case& c : cases) {
        Put(before);
        // In the first case the folder is opened to everybody, because the child runs as another
        // user and must be able to create its temporary file there. In the second the folder is
        // locked, which leaves only the write in place.
        if (c.InPlace)
            LockFolderAroundFile(dir_, file_);
        else
            fs::permissions(dir_, fs::perms::all);
        const std::string outcome = WriteAsUser(file_, "/new", [] {
            // By default SIGXFSZ ends the process that writes beyond its limit. Ignored, it lets
            // the write fail with an error that the code can report.
            std::signal(SIGXFSZ, SIG_IGN);
            // 102400 bytes as both the soft and the hard limit, about half the size of the text,
            // so neither way of writing can finish.
            const rlimit limit{100 << 10, 100 << 10};
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        });
        EXPECT_EQ(outcome, "Unable to write to " + file_) << c.Rule;
        // Checked besides the contents because two numbers are easier to read in a failure than
        // two texts of this length.
        EXPECT_EQ(Contents().size(), before.size()) << c.Rule;
        EXPECT_EQ(Contents(), before) << c.Rule;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
            << c.Rule << ": no temporary left";
    }
}

TEST_F(IniFileTest, FifoUnderTheSettingsNameReadsAsMissingAndCannotBeWritten) {
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    const std::string file = file_;
    // In a child with an alarm clock, so that a reader that waits for a
    // writer fails the test instead of hanging it.
    const auto alarmClock = [] {
        ::alarm(10);
        // The default action of the alarm signal ends the child after ten seconds.
        return true;
    };
    const std::string found = test::InChildProcess(alarmClock, [&file] {
        std::string outcome = ReadIniString(file, "CIE", "Path", "fallback");
        try {
            WriteIniString(file, "CIE", "Path", "/new");
            outcome += "|written";
        } catch (const PlatformError& e) {
            outcome += std::string("|") + e.what();
        }
        return outcome;
    });
    EXPECT_EQ(found, "fallback|Unable to write to " + file_);
    // A rename over the name would have replaced the FIFO with a plain file.
    EXPECT_TRUE(fs::is_fifo(file_));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// A settings file beyond the bound is neither read nor rewritten (the whole
// of it would be copied): reading gives the fallback, writing says why and
// leaves the file as it is. A sparse gigabyte costs no disk here.
TEST_F(IniFileTest, FileBeyondTheBoundIsNotReadAndLeftAsItIs) {
    const std::string head = "[CIE]\r\nPath=/from/the/file\r\n";
    struct Case {
        const char* Rule;
        std::uintmax_t Size;  // the head, then zero bytes
        bool Read;
    };
    // The bound itself is still accepted; refusal starts one byte above it.
    const Case cases[] = {
        {"exactly the bound", kMaxSettingsBytes, true},
        {"one byte beyond", kMaxSettingsBytes + 1, false},
        {"a sparse gigabyte", std::uintmax_t{1} << 30, false},
    };
    for (const Case& c : cases) {
        Put(head);
        // Extends the file with zero bytes after the head. Put truncates it again, so each case
        // starts from the head alone.
        fs::resize_file(file_, c.Size);
        EXPECT_EQ(ReadIniString(file_, "CIE", "Path", "fallback"), c.Read ? "/from/the/file" : "fallback") << c.Rule;
        std::string error;
        try {
            WriteIniString(file_, "CIE", "Data", "/new");
        } catch (const PlatformError& e) {
            error = e.what();
        }
        // At the bound no error may be raised. The checks below concern only a refused file, whose
        // size and head must be unchanged.
        if (c.Read) {
            EXPECT_EQ(error, "") << c.Rule;
            continue;
        }
        EXPECT_EQ(error, "The settings file " + file_ +
                             " is larger than 1048576 bytes; it is left as it is and the default folders are used")
            << c.Rule;
        EXPECT_EQ(fs::file_size(file_), c.Size) << c.Rule;
        EXPECT_EQ(Contents().substr(0, head.size()), head) << c.Rule;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << c.Rule;
    }
}

}  // namespace
}  // namespace cie
