// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/spin_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace cie {

std::optional<int> SpinTextNumber(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // from_chars would take a second sign ("+-5"); only digits may follow.
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    std::int64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

int SpinTextValue(std::string_view text, int minimum) { return SpinTextNumber(text).value_or(minimum); }

bool IsSpinTypingText(std::string_view text, std::string_view decimalSeparator) {
    while (!text.empty()) {
        const char c = text.front();
        if ((c >= '0' && c <= '9') || c == '+' || c == '-') {
            text.remove_prefix(1);
        } else if (!decimalSeparator.empty() && text.substr(0, decimalSeparator.size()) == decimalSeparator) {
            text.remove_prefix(decimalSeparator.size());
        } else {
            return false;
        }
    }
    return true;
}

int SteppedSpinValue(int value, int direction, SpinRange range) {
    const std::int64_t step = direction > 0 ? 1 : (direction < 0 ? -1 : 0);
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} + step, range.Minimum, range.Maximum));
}

std::optional<int> CorrectedSpinValue(int value, SpinRange range) {
    if (value < range.Minimum) return range.Minimum;
    if (value > range.Maximum) return range.Maximum;
    return std::nullopt;
}

}  // namespace cie
