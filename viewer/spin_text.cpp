// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/spin_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/grid_places.h"
#include "text/number_format.h"

namespace cie {

// Turns the text of a spin field into numbers and back, for whole-number fields and for fields
// that show a grid centre's degrees. Text that is no number yet comes back as nothing, and the
// callers here replace that with a minimum or index 0. For degrees, SpinTextDegrees parses,
// CentreIndexOfText picks the centre, and CorrectedCentreText writes that centre out. The
// functions keep no state, and the centre functions need a list that is ascending and not empty.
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
    // 64 bits hold 2147483648, so "-2147483648" can be negated and then pass the 32-bit check,
    // while "2147483648" fails it.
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
            // Each pass removes at least one character, so the loop ends. The separator may be
            // several bytes long and is matched whole.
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
    // Adding in 64 bits avoids overflow at the ends of int. Clamping also pulls in a value that
    // was far outside: 99 stepped down in 1..31 gives 31.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} + step, range.Minimum, range.Maximum));
}

std::optional<int> CorrectedSpinValue(int value, SpinRange range) {
    if (value < range.Minimum) return range.Minimum;
    if (value > range.Maximum) return range.Maximum;
    return std::nullopt;
}

std::optional<double> SpinTextDegrees(std::string_view text, std::string_view decimalSeparator) {
    // The locale's separator read as ".".
    std::string plain;
    while (!text.empty()) {
        const bool separator = !decimalSeparator.empty() && text.substr(0, decimalSeparator.size()) == decimalSeparator;
        // A typed "." is copied as it is, so with "," as the separator both "1,5" and "1.5" read
        // as 1.5, but "1.234,5" has two points and is refused below.
        plain += separator ? '.' : text.front();
        text.remove_prefix(separator ? decimalSeparator.size() : 1);
    }
    std::string_view digits = plain;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // from_chars would take a second sign, an exponent, "inf" or "nan".
    const std::size_t point = digits.find('.');
    // Needs a digit at both ends and at most one point: "5.", ".5" and "1.2.3" fail, "5.25"
    // passes.
    const bool shaped =
        !digits.empty() && digits.front() != '.' && digits.back() != '.' &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
        (point == std::string_view::npos || digits.find('.', point + 1) == std::string_view::npos);
    if (!shaped) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return negative ? -value : value;
}

namespace {

// Half a spacing beyond the end centres, as the grid's cells reach.
std::pair<double, double> OuterEdges(const std::vector<double>& centres) {
    // A single centre has no spacing, so both edges fall on it and any other degrees count as
    // outside.
    if (centres.size() < 2) return {centres.front(), centres.front()};
    // The spacing is taken separately at each end: centres 10, 12, 16 reach from 9 to 18.
    return {centres.front() - (centres[1] - centres[0]) / 2,
            centres.back() + (centres.back() - centres[centres.size() - 2]) / 2};
}

}  // namespace

int CentreIndexOfText(std::string_view text, std::string_view decimalSeparator, const std::vector<double>& centres) {
    const std::optional<double> degrees = SpinTextDegrees(text, decimalSeparator);
    if (!degrees) return 0;
    const auto [low, high] = OuterEdges(centres);
    // With centres 10, 12, 14 the edges are 9 and 15: 8.9 gives -1 and 15.2 gives 3. An edge
    // itself counts as inside.
    if (*degrees < low) return -1;
    if (*degrees > high) return static_cast<int>(centres.size());
    return static_cast<int>(NearestIndex(centres, *degrees));
}

std::optional<std::string> CorrectedCentreText(std::string_view text, std::string_view decimalSeparator,
                                               const std::vector<double>& centres) {
    // Checked here because CentreIndexOfText answers 0 both for the first centre and for a text
    // that is no number.
    if (!SpinTextDegrees(text, decimalSeparator)) return std::nullopt;
    const int index = CentreIndexOfText(text, decimalSeparator, centres);
    const auto last = static_cast<int>(centres.size()) - 1;
    // The clamp turns -1 into the first centre and centres.size() into the last one.
    return DegreesText(centres[static_cast<std::size_t>(std::clamp(index, 0, last))]);
}

}  // namespace cie
