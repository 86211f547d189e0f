// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one dialect of the program's own CSV files (grid-stats, the analyses,
// the climatology), unlike the three exports: UTF-8, the chosen separator,
// LF line ends, a comment line "# ..." saying what the file holds and by
// which rules, one header row of snake_case names, an empty field for no
// value, and numbers as the shortest text that reads back to the same
// double (or float), independent of the locale. The month column is a
// number: 1..12, and 0 for the whole year.
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace cie {

struct CsvDialect {
    std::string Separator = ";";
    std::string Comment;  // what the file holds; the line "# COMMENT"
};

// The month field of a row: 1..12, or 0 for the year (month 13 asked).
inline constexpr int kYearRow = 0;

// Shortest round-trip text; empty for no value.
std::string CsvNumber(std::optional<double> x);
std::string CsvNumber(std::optional<float> x);
std::string CsvNumber(double x);
std::string CsvNumber(int x);

// A row or the header, fields joined by the dialect's separator.
class CsvLine {
public:
    explicit CsvLine(const CsvDialect& dialect) : separator_(dialect.Separator) {}
    CsvLine& operator<<(std::string_view field) {
        if (!first_) text_ += separator_;
        text_ += field;
        first_ = false;
        return *this;
    }
    // Writes the line and its LF, and starts a new one.
    void WriteTo(std::ostream& out) {
        out << text_ << '\n';
        text_.clear();
        first_ = true;
    }

private:
    std::string_view separator_;
    std::string text_;
    bool first_ = true;
};

}  // namespace cie
