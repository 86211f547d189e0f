// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder per test and a few ways to look into it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "io/replaced_file.h"
#include "support/files.h"
#include "text/platform_error.h"

namespace cie::test {

// Support for tests that write files: reading back a file's permission bits, running one whole
// replacement, and giving each test a folder of its own. Replace turns a PlatformError into its
// text, so success and failure can both be compared as strings. SetUp fills dir_ before the test
// body runs, and At builds paths inside it.
inline unsigned ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

inline unsigned Umask() {
    // The mask can only be read by setting another, so the old one is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<unsigned>(mask);
}

// Replaces `path` with `bytes`; "" when done, else the error's text.
inline std::string Replace(const std::string& path, const std::string& bytes,
                           ReplaceMode mode = ReplaceMode::AnyTarget) {
    try {
        ReplacedFile file;
        file.Open(path, mode);
        file.Write(bytes);
        file.Commit();
        return "";
    } catch (const PlatformError& e) {
        return e.what();
    }
}

class IoTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("io_") + info->test_suite_name() + "_" + info->name();
        // A parameterised test has slashes in its name, which would split the folder name into
        // several.
        std::replace(name.begin(), name.end(), '/', '_');
        dir_ = FreshFolder(name);
    }
    std::string At(const std::string& name) const { return (dir_ / name).string(); }
    std::filesystem::path dir_;
};

}  // namespace cie::test
