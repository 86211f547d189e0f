// SPDX-License-Identifier: GPL-3.0-or-later
#include "year_text.h"

#include <algorithm>
#include <array>

#include "synth_climate.h"
#include "text/calendar.h"

namespace cie::gendata {

namespace {

// Longest line: "9999 12 31 80.0" plus 61 x "  999.9999" plus CR LF.
constexpr std::size_t kMaxLineChars = 15 + kLonCount * 10 + 2;

// The remainders come out lowest digit first, so they are collected in `digits` and copied back in
// reverse. The do-while runs once even for 0, which is written as "0". Ten places hold the largest
// 32-bit value, 4294967295.
char* PutUnsigned(char* out, unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

// Exactly `count` digits, leading zeros kept.
char* PutFixed(char* out, unsigned value, int count) {
    // Filled from the right, so 42 with a count of 3 becomes "042"; digits above `count` would be
    // dropped, which is why callers pass a remainder.
    for (int i = count - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + count;
}

}  // namespace

char* FormatDose(char* out, double dose) {
    // The upper bound keeps the whole part at three digits, which is what limits the text to 8
    // characters.
    const double clamped = std::clamp(dose, 0.0, 999.9999);
    // Adding a half before the cut rounds to the nearest 1e-4, as the value is not negative:
    // 1.23456 gives 12346 units, written "1.2346".
    const auto units = static_cast<unsigned>(clamped * 1e4 + 0.5);
    // Only one trailing zero is dropped: 12300 units become 1230 thousandths and read "1.230", not
    // "1.23".
    if (units % 10 == 0) {
        const unsigned thousandths = units / 10;
        out = PutUnsigned(out, thousandths / 1000);
        *out++ = '.';
        return PutFixed(out, thousandths % 1000, 3);
    }
    out = PutUnsigned(out, units / 10000);
    *out++ = '.';
    return PutFixed(out, units % 10000, 4);
}

std::string RenderYear(int year, std::uint64_t seed) {
    YearClimate climate(year, seed);
    const int days = climate.Days();
    // Sized for the longest line throughout, 627 characters, because the loop below writes through
    // a bare pointer without checking for room. The string must not be resized while `out` points
    // into it.
    std::string text(static_cast<std::size_t>(days * kLatCount) * kMaxLineChars, '\0');
    char* out = text.data();
    std::array<double, kCellsPerDay> doses{};
    const auto yearDigits = static_cast<unsigned>(year);

    int dayIndex = 0;
    for (int month = 1; month <= 12; ++month) {
        const int monthLength = cie::GregorianDaysInMonth(year, month);
        // `dayIndex` runs on across the months, since the climate wants its days in turn from 0.
        for (int day = 1; day <= monthLength; ++day, ++dayIndex) {
            climate.NextDay(dayIndex, doses.data());
            for (int r = 0; r < kLatCount; ++r) {
                out = PutUnsigned(out, yearDigits);
                *out++ = ' ';
                out = PutUnsigned(out, static_cast<unsigned>(month));
                *out++ = ' ';
                out = PutUnsigned(out, static_cast<unsigned>(day));
                *out++ = ' ';
                out = PutUnsigned(out, static_cast<unsigned>(kLatFirst + r));
                *out++ = '.';
                *out++ = '0';
                const double* row = doses.data() + r * kLonCount;
                for (int c = 0; c < kLonCount; ++c) {
                    *out++ = ' ';
                    *out++ = ' ';
                    out = FormatDose(out, row[c]);
                }
                *out++ = '\r';
                *out++ = '\n';
            }
        }
    }
    // Doses below 100 leave part of the buffer unused, so the text is cut where writing stopped.
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

}  // namespace cie::gendata
