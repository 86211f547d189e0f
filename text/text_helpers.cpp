// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "text/platform_error.h"

namespace cie {

// Pads and cuts text, picks out words and parses numbers, keeping no state between calls. Both
// parsers step over blanks and digits by index and accept a text only when its whole rest is used
// up, so "12 " with a trailing blank gives 0. A result of 0 can thus mean a zero or malformed
// text, and the caller can't tell which; TextToReal throws when a number is too large. PadLeft
// takes a negative width as 0 and then returns empty text.
std::string PadLeft(std::string_view s, int width, char fill) {
    const std::size_t w = static_cast<std::size_t>(std::clamp(width, 0, 255));
    if (s.size() >= w) return std::string(s.substr(0, w));
    std::string out(w - s.size(), fill);
    out.append(s);
    return out;
}

// The result is a view into the caller's characters and must not outlive them; empty or all-blank
// text gives an empty view.
std::string_view FirstWord(std::string_view s) {
    const std::size_t begin = s.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    const std::size_t end = s.find(' ', begin);
    return s.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything but a hex digit, which TextToInt tests for as negative.
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::size_t SkipBlanks(std::string_view s, std::size_t pos) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    return pos;
}

std::size_t SkipDigits(std::string_view s, std::size_t pos) {
    while (pos < s.size() && IsDigit(s[pos])) ++pos;
    return pos;
}

}  // namespace

std::int32_t TextToInt(std::string_view s) {
    std::size_t pos = SkipBlanks(s, 0);
    bool negative = false;
    // The sign comes before the hex prefix: "-$10" gives -16, while "$-10" gives 0 because '-' is
    // no hex digit.
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) negative = s[pos++] == '-';
    std::string_view rest = s.substr(pos);
    std::size_t hexStart = 0;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
        hexStart = 1;
    else if (rest.starts_with("0x") || rest.starts_with("0X"))
        hexStart = 2;
    if (hexStart > 0) {
        rest.remove_prefix(hexStart);
        if (rest.empty()) return 0;
        std::uint64_t value = 0;
        for (const char c : rest) {
            const int digit = HexValue(c);
            if (digit < 0) return 0;
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Testing after each digit keeps the 64-bit sum from wrapping on long input. Leading
            // zeros don't count towards the limit.
            if (value > 0xFFFFFFFFu) return 0;
        }
        std::uint32_t word = static_cast<std::uint32_t>(value);
        // Negating as unsigned wraps without undefined behaviour: "-$FFFFFFFF" gives 1.
        if (negative) word = 0u - word;
        return static_cast<std::int32_t>(word);
    }
    if (rest.empty() || SkipDigits(rest, 0) != rest.size()) return 0;
    std::int64_t value = 0;
    for (const char c : rest) {
        value = value * 10 + (c - '0');
        // The bound is 2^31 itself because the sign isn't applied yet: "-2147483648" has to pass
        // here, and "2147483648" is turned away below.
        if (value > std::int64_t{1} << 31) return 0;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) return 0;
    return static_cast<std::int32_t>(value);
}

namespace {

// Whether a well-formed mantissa times 10^exponent is at least 1, so that an
// out-of-range result is an overflow rather than an underflow.
bool IsAtLeastOne(std::string_view mantissa, std::int64_t exponent) {
    const std::size_t point = mantissa.find('.');
    const std::string_view integer = mantissa.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : mantissa.substr(point + 1);
    std::int64_t magnitude = 0;  // the value lies in [10^(magnitude-1), 10^magnitude)
    if (const std::size_t nonZero = integer.find_first_not_of('0'); nonZero != std::string_view::npos) {
        magnitude = static_cast<std::int64_t>(integer.size() - nonZero);
    } else if (const std::size_t fractionNonZero = fraction.find_first_not_of('0');
               fractionNonZero != std::string_view::npos) {
        // Zeros after the point lower the magnitude: "0.005" gives -2, as it lies in [10^-3,
        // 10^-2).
        magnitude = -static_cast<std::int64_t>(fractionNonZero);
    } else {
        return false;
    }
    return magnitude + exponent >= 1;
}

}  // namespace

double TextToReal(std::string_view original) {
    std::string repaired;
    std::string_view s = original;
    // These tests see the text before blanks are skipped, so " .5" and "+.5" aren't repaired and
    // give 0.
    if (s.starts_with('.') || s.starts_with("-.") || s.ends_with('.')) {
        repaired.assign(s);
        if (repaired.starts_with('.'))
            repaired.insert(0, 1, '0');
        else if (repaired.starts_with("-."))
            repaired.insert(1, 1, '0');
        if (repaired.ends_with('.')) repaired.pop_back();
        // s now views repaired, which is why that string is declared outside this block.
        s = repaired;
    }
    std::size_t pos = SkipBlanks(s, 0);
    const std::size_t signPos = pos;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    const std::size_t mantissaStart = pos;
    std::size_t end = SkipDigits(s, pos);
    if (end == pos) return 0.0;
    if (end < s.size() && s[end] == '.') {
        const std::size_t fraction = end + 1;
        end = SkipDigits(s, fraction);
        if (end == fraction) return 0.0;
    }
    const std::size_t mantissaEnd = end;
    std::int64_t exponent = 0;
    if (end < s.size() && (s[end] == 'e' || s[end] == 'E')) {
        std::size_t e = end + 1;
        bool negativeExponent = false;
        if (e < s.size() && (s[e] == '+' || s[e] == '-')) negativeExponent = s[e++] == '-';
        const std::size_t expDigits = e;
        end = SkipDigits(s, e);
        if (end == expDigits) return 0.0;
        // The cap keeps a long run of exponent digits from overflowing the integer.
        for (std::size_t i = expDigits; i < end; ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (s[i] - '0'), 1'000'000'000);
        if (negativeExponent) exponent = -exponent;
    }
    if (end != s.size()) return 0.0;

    // At least one digit was found above, so signPos is a valid index here.
    const bool negative = s[signPos] == '-';
    double value = 0.0;
    // from_chars accepts no plus sign, so it starts at the first digit and the sign is put back at
    // the end.
    const auto result = std::from_chars(s.data() + mantissaStart, s.data() + end, value, std::chars_format::general);
    // Overflow and underflow give the same error code, so the text decides: "1e400" throws,
    // "1e-400" becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        if (IsAtLeastOne(s.substr(mantissaStart, mantissaEnd - mantissaStart), exponent)) throw FloatingPointOverflow();
        value = 0.0;
    }
    return negative ? -value : value;
}

}  // namespace cie
