// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builders for year-file lines.
#include <random>
#include <string>
#include <vector>

namespace cie::test {

// Doses 1.25, 2.25, ... so each dose shows which position it came from.
inline std::vector<std::string> NumberedDoses(int count) {
    std::vector<std::string> doses;
    for (int k = 1; k <= count; ++k) doses.push_back(std::to_string(k) + ".25");
    return doses;
}

inline double NumberedDose(int k) { return k + 0.25; }

inline std::string JoinLine(const std::string& header, const std::string& afterLat,
                            const std::vector<std::string>& doses, const std::string& between) {
    std::string line = header + afterLat;
    for (std::size_t i = 0; i < doses.size(); ++i) {
        if (i > 0) line += between;
        line += doses[i];
    }
    return line;
}

// A regular line: single blanks in the header, two blanks before every dose.
inline std::string RegularLine(int year, int month, int day, const std::string& lat,
                               const std::vector<std::string>& doses) {
    return JoinLine(std::to_string(year) + " " + std::to_string(month) + " " + std::to_string(day) + " " + lat, "  ",
                    doses, "  ");
}

// A dose of the two shapes generated files hold, "D.DDD" or "D.DDDD".
inline std::string ShapedDose(std::mt19937& rng) {
    const bool four = rng() % 4 != 0;
    std::string fraction = std::to_string(rng() % (four ? 10000 : 1000));
    fraction.insert(0, (four ? 4u : 3u) - fraction.size(), '0');
    return std::to_string(rng() % 10) + "." + fraction;
}

inline std::vector<std::string> ShapedDoses(std::mt19937& rng, int count) {
    std::vector<std::string> doses;
    for (int k = 0; k < count; ++k) doses.push_back(ShapedDose(rng));
    return doses;
}

}  // namespace cie::test
