// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small data folders with the irregular lines real folders carry: doses of
// very different sizes (so that the order of additions shows in the sums),
// 0 and -1, days the calendar lacks, months whose day 1 is missing.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/year_lines.h"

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

}  // namespace cie::test
