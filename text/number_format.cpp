// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/text_helpers.h"

namespace cie {

namespace {

// x = j / 2^(d+1) with j odd is exactly the set of binary values that lie
// half-way between two d-decimal texts.
bool IsDecimalTie(double x, int decimals) {
    const double scaled = std::ldexp(x, decimals + 1);
    return std::isfinite(scaled) && scaled == std::trunc(scaled) && std::fmod(scaled, 2.0) != 0.0;
}

std::string ToCharsFixed(double x, int decimals) {
    // Largest double has 309 integer digits.
    std::string out(340 + static_cast<std::size_t>(decimals), '\0');
    const auto result = std::to_chars(out.data(), out.data() + out.size(), x, std::chars_format::fixed, decimals);
    out.resize(static_cast<std::size_t>(result.ptr - out.data()));
    return out;
}

// Adds one unit of the last digit to the magnitude of a fixed-point text.
void IncrementLastDigit(std::string& s) {
    const std::size_t first = (!s.empty() && s[0] == '-') ? 1 : 0;
    for (std::size_t i = s.size(); i-- > first;) {
        if (s[i] == '.') continue;
        if (s[i] != '9') {
            ++s[i];
            return;
        }
        s[i] = '0';
    }
    s.insert(first, 1, '1');
}

}  // namespace

std::string FormatFixed(double x, int decimals) {
    decimals = std::clamp(decimals, 0, 100);
    if (!IsDecimalTie(x, decimals)) return ToCharsFixed(x, decimals);
    // A tie has exactly one more decimal, a 5: drop it and round the magnitude up.
    std::string s = ToCharsFixed(x, decimals + 1);
    s.pop_back();
    if (decimals == 0) s.pop_back();
    IncrementLastDigit(s);
    return s;
}

std::string FixedField(double x, int width, int decimals) {
    std::string s = FormatFixed(x, decimals);
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string IntField(std::int64_t value, int width) {
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, result.ptr);
    if (width > 0 && s.size() < static_cast<std::size_t>(width))
        s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string FormatDose(double x) { return FormatFixed(x, 5); }

std::string DoseCell(double x, int width) { return PadLeft(FormatDose(x), width, ' '); }

std::string DegreesText(double degrees) {
    std::string text = FormatFixed(degrees, 6);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text == "-0" ? "0" : text;
}

}  // namespace cie
