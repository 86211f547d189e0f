// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/file_history.h"

#include <array>

#include "cie_version.h"

namespace cie {

std::string HistoryLine(std::time_t when, std::string_view writer) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    std::array<char, 32> stamp{};
    // Digits and fixed characters only: no locale enters the text.
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return std::string(stamp.data()) + " " + std::string(writer) + " (cie " + kVersion + ")";
}

}  // namespace cie
