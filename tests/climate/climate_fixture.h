#pragma once
// Small data folders with the irregular lines real folders carry: doses of
// very different sizes (so that the order of additions shows in the sums),
// 0 and -1, days the calendar lacks, months whose day 1 is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../engine/line_fixture.h"

namespace cie::test {

// A dose text: mostly positive with 1 to 7 significant digits, sometimes
// "0" or "-1". The sizes span eleven decades, beyond the 29 bits a 64-bit
// sum holds over a float's 24, so a sum in another order comes out different.
inline std::string RandomDose(std::mt19937& rng) {
    const auto kind = rng() % 20;
    if (kind == 0) return "0";
    if (kind == 1) return "-1";
    const double mantissa = 1.0 + static_cast<double>(rng() % 9000000) / 1000000.0;
    static constexpr double kScales[] = {1e-6, 0.01, 1.0, 100.0, 1e5};
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, mantissa * kScales[rng() % 5]).ptr;
    return std::string(text, end);
}

// A year file with a line for about every `sparseness`-th (month, day,
// latitude), days 1..31 of every month, each line 61 random doses.
inline std::string RandomYearText(int year, std::uint32_t seed, std::uint32_t sparseness = 3) {
    std::mt19937 rng(seed);
    std::string text;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            for (int lat = 31; lat <= 80; ++lat) {
                if (rng() % sparseness != 0) continue;
                std::vector<std::string> doses;
                for (int k = 0; k < 61; ++k) doses.push_back(RandomDose(rng));
                text += RegularLine(year, month, day, std::to_string(lat) + ".0", doses) + "\r\n";
            }
        }
    }
    return text;
}

// A fresh folder named after the running test and its suite, so that tests
// of the same name in other suites never share one when run in parallel.
inline std::filesystem::path FreshTestFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return FreshFolder(std::string("climate_") + info->test_suite_name() + "_" + info->name());
}

inline void WriteYearFile(const std::filesystem::path& dir, int year, const std::string& text) {
    WriteBytes(dir / (std::to_string(year) + ".txt"), text);
}

// Files and folders directly in `dir`, by name.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace cie::test
