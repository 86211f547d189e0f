// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A numeric locale whose decimal separator is ",", set for C (setlocale)
// and C++ (std::locale::global) while the object lives, so a test can show
// that no number text depends on the user's locale. The build machines
// install only the C locales, so "de_DE.UTF-8" is compiled from the
// `locales` package's sources into a folder of the test's own if needed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

namespace cie::test {

class CommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    CommaLocale() {
        const char* c = std::setlocale(LC_ALL, nullptr);
        savedC_ = c ? c : "C";
        if (std::setlocale(LC_ALL, kName) == nullptr) {
            // A folder per process: tests run in parallel.
            folder_ = std::filesystem::path(::testing::TempDir()) / ("cie_locales_" + std::to_string(::getpid()));
            const std::filesystem::path& folder = folder_;
            std::filesystem::create_directories(folder);
            const std::string command =
                "localedef -i de_DE -f UTF-8 '" + (folder / kName).string() + "' >/dev/null 2>&1";
            [[maybe_unused]] const int status = std::system(command.c_str());  // warnings give status 1
            ::setenv("LOCPATH", folder.c_str(), 1);
            std::setlocale(LC_ALL, kName);
        }
        active_ = std::setlocale(LC_ALL, nullptr) == std::string(kName) &&
                  std::localeconv()->decimal_point == std::string(",");
        // C++ streams get a comma of their own: std::locale(kName) would go
        // through newlocale(), which leaks its LOCPATH search list.
        if (active_) std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    }
    ~CommaLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, savedC_.c_str());
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the comma locale is in force (localedef and the `locales`
    // package's sources were there).
    bool Active() const { return active_; }

private:
    struct CommaNumbers : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    std::string savedC_;
    std::filesystem::path folder_;  // the compiled locale, if this object made it
    bool active_ = false;
};

}  // namespace cie::test
