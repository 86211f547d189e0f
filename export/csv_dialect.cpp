// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/csv_dialect.h"

#include <charconv>

namespace cie {

namespace {

// Formats numbers as CSV fields, with an empty string for an absent optional. The shortest text of
// a double takes at most 24 characters, so 32 suffice and to_chars' error code goes unread.
template <typename T>
std::string Shortest(T x) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, x).ptr;
    return std::string(text, end);
}

}  // namespace

std::string CsvNumber(std::optional<double> x) { return x ? Shortest(*x) : std::string(); }
std::string CsvNumber(std::optional<float> x) { return x ? Shortest(*x) : std::string(); }
std::string CsvNumber(double x) { return Shortest(x); }
std::string CsvNumber(int x) { return Shortest(x); }

}  // namespace cie
