// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small year files for command tests: only the lines a test needs, every
// other dose of such a line 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/files.h"
#include "support/year_lines.h"

namespace cie::test {

class YearData {
public:
    // The dose text at one day and cell, e.g. "12.3456".
    YearData& Dose(int month, int day, int lat, int lon, const std::string& text) {
        auto& doses = lines_[{month, day, lat}];
        if (doses.empty()) doses.assign(61, "0");
        doses.at(static_cast<std::size_t>(lon + 25)) = text;
        return *this;
    }
    // The same dose text on every day of a month.
    YearData& Month(int month, int days, int lat, int lon, const std::string& text) {
        for (int day = 1; day <= days; ++day) Dose(month, day, lat, lon, text);
        return *this;
    }
    // The file's bytes, each line dated with `year`, CR LF line ends.
    std::string Bytes(int year) const {
        std::string bytes;
        for (const auto& [key, doses] : lines_) {
            const auto& [month, day, lat] = key;
            bytes += RegularLine(year, month, day, std::to_string(lat), doses) + "\r\n";
        }
        return bytes;
    }
    void WriteTo(const std::filesystem::path& folder, int year) const { WriteYearFile(folder, year, Bytes(year)); }

private:
    std::map<std::tuple<int, int, int>, std::vector<std::string>> lines_;
};

// A value cell of the statistics table: right-justified in 22 characters.
inline std::string Cell22(const std::string& text) { return std::string(22 - text.size(), ' ') + text; }

}  // namespace cie::test
