// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/line_parser.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "engine/decimal.h"
#include "engine/dose_row.h"
#include "text/platform_error.h"
#include "text/text_helpers.h"

namespace cie {

namespace {

// Half-way between the largest float and 2^128; from here on a double rounds
// to infinity as a float.
constexpr double kFloatOverflowBound = 0x1.ffffffp+127;

float ToDose(double value) {
    if (std::fabs(value) >= kFloatOverflowBound) throw FloatingPointOverflow();
    return static_cast<float>(value);
}

std::uint16_t Low16(std::int32_t value) { return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)); }

// Round to the nearest integer, ties to even; saturates outside 32 bits,
// which lies outside the grid either way.
std::int32_t RoundLatitude(double value) {
    const double r = std::nearbyint(value);
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

bool IsPlacedInGrid(const ParseCursor& c) {
    return IsGridMonth(c.CurMonth) && IsGridDay(c.CurDay) && IsGridLatitude(c.CurLat);
}

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view NextWord(std::string_view line) {
    std::string_view w = FirstWord(line);
    while (!w.empty() && IsControlOrBlank(w.front())) w.remove_prefix(1);
    while (!w.empty() && IsControlOrBlank(w.back())) w.remove_suffix(1);
    return w;
}

// Removes everything up to and including the first character of the first
// occurrence of `separator` anywhere in the line; nothing if there is none.
void CutAt(std::string_view& line, std::string_view separator) {
    const std::size_t p = line.find(separator);
    if (p != std::string_view::npos) line.remove_prefix(p + 1);
}

struct RegularHeader {
    std::uint16_t Year, Month, Day;
    std::int32_t Lat;
    const char* Doses;  // first character of the first dose
};

// digits, exactly one blank, then a non-blank: the shape on which the cut
// at " " takes just this field.
const char* ParseHeaderInt(const char* p, const char* end, std::int32_t& value) {
    std::int32_t v = 0;
    const char* const start = p;
    while (p < end && static_cast<unsigned char>(*p - '0') < 10 && p - start < 9) v = v * 10 + (*p++ - '0');
    if (p == start || end - p < 2 || p[0] != ' ' || p[1] == ' ') return nullptr;
    value = v;
    return p + 1;
}

// A latitude of whole degrees as the files write every one of the grid,
// "DD.0", and the two blanks before a dose: the dose's first byte, or nullptr
// for any other text (which the rules below read). What they would give,
// without their general scan.
inline const char* ParseWholeDegreeLatitude(const char* p, const char* end, std::int32_t& lat) {
    if (end - p < 7) return nullptr;
    const auto tens = static_cast<unsigned char>(p[0] - '0'), ones = static_cast<unsigned char>(p[1] - '0');
    if (tens >= 10 || ones >= 10 || std::memcmp(p + 2, ".0  ", 4) != 0 || p[6] == ' ') return nullptr;
    lat = tens * 10 + ones;
    return p + 6;
}

// The latitude and the two blanks behind it, from `p` on, for a header whose
// year, month and day are already read.
std::optional<RegularHeader> ParseRegularLatitude(const char* p, const char* end, std::int32_t year, std::int32_t month,
                                                  std::int32_t day) {
    std::int32_t lat = 0;
    if (const char* doses = ParseWholeDegreeLatitude(p, end, lat))
        return RegularHeader{Low16(year), Low16(month), Low16(day), lat, doses};
    // Other whole degrees ("-5.0", "045.0") need no rounding either.
    const decimal_detail::Digits latitude = decimal_detail::ScanDigits(p, end);
    if (latitude.End && latitude.Digits <= 9 && latitude.FractionDigits <= 1 && latitude.Mantissa % 10 == 0 &&
        latitude.FractionDigits == 1) {
        lat = static_cast<std::int32_t>(latitude.Mantissa / 10) * (latitude.Negative ? -1 : 1);
        p = latitude.End;
    } else {
        double value = 0;
        p = ParseShortDecimal(p, end, value);
        if (p) lat = RoundLatitude(value);
    }
    // The latitude must be followed by exactly two blanks and a dose.
    if (!p || end - p < 3 || p[0] != ' ' || p[1] != ' ' || p[2] == ' ') return std::nullopt;
    return RegularHeader{Low16(year), Low16(month), Low16(day), lat, p + 2};
}

// Year, month and day, each behind exactly one blank: the latitude's first
// byte, or nullptr.
const char* ParseRegularDate(const char* p, const char* end, std::int32_t& year, std::int32_t& month,
                             std::int32_t& day) {
    if (!(p = ParseHeaderInt(p, end, year))) return nullptr;
    if (!(p = ParseHeaderInt(p, end, month))) return nullptr;
    return ParseHeaderInt(p, end, day);
}

std::optional<RegularHeader> ParseRegularHeader(std::string_view line) {
    const char* const end = line.data() + line.size();
    std::int32_t year = 0, month = 0, day = 0;
    const char* p = ParseRegularDate(line.data(), end, year, month, day);
    if (!p) return std::nullopt;
    return ParseRegularLatitude(p, end, year, month, day);
}

// Out of the way of the word compares below, which a call would cost the
// registers of their caller.
[[gnu::noinline, gnu::cold]] bool StartsWithLongDate(std::string_view line, const HeaderMemo& memo) {
    return std::memcmp(line.data(), memo.Text, memo.Size) == 0;
}

// Whether `line` begins with the memo's date text and goes on past it with a
// non-blank (ParseHeaderInt asked one behind the day's blank), so that the
// date reads as it did in the line before. Two word compares for the 9 to
// 11 bytes of a date instead of a memcmp call.
inline bool RepeatsDate(std::string_view line, const HeaderMemo& memo) {
    const std::size_t size = memo.Size;
    if (size == 0 || line.size() <= size || line[size] == ' ') return false;
    if (size > 16 || line.size() < 16) return StartsWithLongDate(line, memo);
    std::uint64_t a[2], b[2];
    std::memcpy(a, line.data(), 16);
    std::memcpy(b, memo.Text, 16);
    return (((a[0] ^ b[0]) & memo.Mask[0]) | ((a[1] ^ b[1]) & memo.Mask[1])) == 0;
}

void Remember(HeaderMemo& memo, std::string_view date, std::int32_t year, std::int32_t month, std::int32_t day) {
    std::memset(memo.Text, 0, sizeof memo.Text);
    std::memcpy(memo.Text, date.data(), date.size());
    memo.Size = date.size();
    char ones[16] = {};
    std::memset(ones, 0xFF, std::min<std::size_t>(date.size(), 16));
    std::memcpy(memo.Mask, ones, 16);
    memo.Year = year;
    memo.Month = month;
    memo.Day = day;
}

// The same, reusing the year, month and day of the line before when this
// line begins with the same text: those bytes read the same way again.
std::optional<RegularHeader> ParseRegularHeader(std::string_view line, HeaderMemo& memo) {
    if (RepeatsDate(line, memo))
        return ParseRegularLatitude(line.data() + memo.Size, line.data() + line.size(), memo.Year, memo.Month,
                                    memo.Day);
    memo.Size = 0;
    const char* const end = line.data() + line.size();
    std::int32_t year = 0, month = 0, day = 0;
    const char* p = ParseRegularDate(line.data(), end, year, month, day);
    if (!p) return std::nullopt;
    const auto dateSize = static_cast<std::size_t>(p - line.data());
    if (dateSize <= sizeof memo.Text) Remember(memo, line.substr(0, dateSize), year, month, day);
    return ParseRegularLatitude(p, end, year, month, day);
}

void SetCursor(ParseCursor& cursor, const RegularHeader& h) {
    cursor.CurYear = h.Year;
    cursor.CurMonth = h.Month;
    cursor.CurDay = h.Day;
    cursor.CurLat = h.Lat;
}

}  // namespace

void ParseLineByCuts(std::string_view& line, ParseCursor& cursor, YearGridArray& grid) {
    cursor.CurYear = Low16(TextToInt(NextWord(line)));
    CutAt(line, " ");
    cursor.CurMonth = Low16(TextToInt(NextWord(line)));
    CutAt(line, " ");
    cursor.CurDay = Low16(TextToInt(NextWord(line)));
    CutAt(line, " ");
    cursor.CurLat = RoundLatitude(TextToReal(NextWord(line)));
    CutAt(line, "  ");
    if (!IsPlacedInGrid(cursor)) return;
    for (int k = 0; k < kLons; ++k) {
        const std::string_view w = NextWord(line);
        CutAt(line, "  ");
        GridDose(grid, cursor.CurMonth, cursor.CurDay, {cursor.CurLat, kFirstLon + k}) = ToDose(TextToReal(w));
    }
}

namespace {

// The fast walk: returns false, having changed nothing but possibly stored
// some leading doses exactly as the cut rules store them, when the line is
// not regular. Accepts any bytes; a CR anywhere but after the last dose's
// blank makes it irregular.
bool TryParseRegularLine(std::string_view line, ParseCursor& cursor, YearGridArray& grid, CpuPath path) {
    const std::optional<RegularHeader> header = ParseRegularHeader(line);
    if (!header) return false;
    ParseCursor placed = cursor;
    SetCursor(placed, *header);
    if (!IsPlacedInGrid(placed)) {
        cursor = placed;
        return true;
    }
    const char* const end = line.data() + line.size();
    // Longitudes of one (month, day, latitude) lie kLats floats apart.
    float* out = &GridDose(grid, placed.CurMonth, placed.CurDay, {placed.CurLat, kFirstLon});
    if (ParseDoseRow(path, header->Doses, end, out)) {
        cursor = placed;
        return true;
    }
    const char* p = header->Doses;
    for (int k = 0; k < kLons; ++k) {
        float dose = 0;
        const char* q = ParseShortDose(p, end, dose);
        if (!q) return false;
        if (k + 1 < kLons) {
            // Exactly two blanks, then the next dose.
            if (end - q < 3 || q[0] != ' ' || q[1] != ' ' || q[2] == ' ') return false;
            p = q + 2;
        } else if (q != end && *q != ' ') {
            return false;  // after the last dose, anything behind a blank is not read
        }
        out[k * kLats] = dose;
    }
    cursor = placed;
    return true;
}

}  // namespace

void ParseLine(std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch, CpuPath path) {
    if (TryParseRegularLine(line, cursor, grid, path)) return;
    std::string_view clean = line;
    if (line.find('\r') != std::string_view::npos) {
        // A lone CR is neither a line end nor part of the line.
        scratch.assign(line);
        std::erase(scratch, '\r');
        clean = scratch;
    }
    ParseLineByCuts(clean, cursor, grid);
}

namespace {

// Every line that the memo alone cannot place: apart, so that the one line
// in fifty pays for the registers the rules need, not the lines that only
// move the cursor. Only a line of the wanted latitude, or one of another
// latitude that could raise an error, needs parsing.
[[gnu::noinline]] bool ParseScannedLineAtLatitude(std::string_view line, ParseCursor& cursor, YearGridArray& grid,
                                                  std::string& scratch, std::int32_t lat, CpuPath path,
                                                  bool mayOverflow, HeaderMemo& memo) {
    const std::optional<RegularHeader> header = ParseRegularHeader(line, memo);
    if (header && header->Lat != lat) {
        ParseCursor placed = cursor;
        SetCursor(placed, *header);
        if (!IsPlacedInGrid(placed) || !mayOverflow) {
            cursor = placed;
            return true;
        }
    }
    ParseLine(line, cursor, grid, scratch, path);
    // A line stores only at its own place.
    return !IsPlacedInGrid(cursor) || cursor.CurLat == lat;
}

}  // namespace

bool ParseLineAtLatitude(std::string_view line, ParseCursor& cursor, YearGridArray& grid, std::string& scratch,
                         std::int32_t lat, CpuPath path, bool mayOverflow, HeaderMemo& memo) {
    // 49 lines in 50: the date of the line before, another latitude of whole
    // degrees, nothing that could overflow. Only the cursor moves.
    std::int32_t lineLat = 0;
    if (!mayOverflow && RepeatsDate(line, memo) &&
        ParseWholeDegreeLatitude(line.data() + memo.Size, line.data() + line.size(), lineLat) && lineLat != lat) {
        cursor.CurYear = Low16(memo.Year);
        cursor.CurMonth = Low16(memo.Month);
        cursor.CurDay = Low16(memo.Day);
        cursor.CurLat = lineLat;
        return true;
    }
    return ParseScannedLineAtLatitude(line, cursor, grid, scratch, lat, path, mayOverflow, memo);
}

}  // namespace cie
