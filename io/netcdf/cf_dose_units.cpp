// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/netcdf/cf_dose_units.h"

#include <string>

namespace cie {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Reads the string left to right as symbols with exponents, sums the powers of each base unit, and
// judges the totals only at the end, so the order of the factors does not matter.
std::optional<double> DoseUnitsToKilojoules(std::string_view units) {
    // Powers of joules, watts, seconds and metres, and the factor to joules.
    int joules = 0, watts = 0, seconds = 0, metres = 0;
    double toJoules = 1.0;
    std::size_t at = 0;
    bool divide = false;
    bool any = false;
    while (at < units.size()) {
        const char c = units[at];
        // A lone "*" separates factors; "**" is left for the exponent code, and without a symbol
        // before it ends in nullopt.
        if (c == ' ' || c == '.' || (c == '*' && !(at + 1 < units.size() && units[at + 1] == '*'))) {
            ++at;
            continue;
        }
        if (units.substr(at, 2) == "\xC2\xB7") {  // middle dot
            at += 2;
            continue;
        }
        if (c == '/') {
            if (divide) return std::nullopt;
            divide = true;
            ++at;
            continue;
        }
        if (!IsLetter(c)) return std::nullopt;
        const std::size_t from = at;
        while (at < units.size() && IsLetter(units[at])) ++at;
        // A symbol is the whole run of letters, case kept, so "W s" must be spaced: "Ws" is
        // unknown.
        const std::string_view symbol = units.substr(from, at - from);
        // The exponent: "^", "**" or nothing before a signed integer, or a superscript.
        int power = 1;
        if (units.substr(at, 2) == "**") {
            at += 2;
        } else if (at < units.size() && units[at] == '^') {
            ++at;
        }
        if (units.substr(at, 2) == "\xC2\xB2") {
            power = 2;
            at += 2;
        } else if (at < units.size() && (units[at] == '-' || units[at] == '+' || IsDigit(units[at]))) {
            const bool negative = units[at] == '-';
            if (!IsDigit(units[at])) ++at;
            if (at >= units.size() || !IsDigit(units[at])) return std::nullopt;
            // Stopping once power reaches 100 keeps the int from overflowing; a fourth digit then
            // left over fails the letter test above.
            power = 0;
            while (at < units.size() && IsDigit(units[at]) && power < 100) power = power * 10 + (units[at++] - '0');
            if (negative) power = -power;
        }
        // A slash turns only the next factor: in "kJ/m2" the 2 becomes -2.
        if (divide) power = -power;
        divide = false;
        any = true;
        if (symbol == "J") {
            joules += power;
        } else if (symbol == "kJ") {
            joules += power;
            // The factor 1000 holds for kJ to the first power only; 0 marks any other power, and
            // the last check refuses it.
            toJoules *= power == 1 ? 1000.0 : 0.0;
        } else if (symbol == "W") {
            watts += power;
        } else if (symbol == "s") {
            seconds += power;
        } else if (symbol == "m") {
            metres += power;
        } else {
            return std::nullopt;
        }
    }
    // Refuses an empty string and a slash with nothing after it.
    if (!any || divide || metres != -2) return std::nullopt;
    const bool energy = (joules == 1 && watts == 0 && seconds == 0) || (joules == 0 && watts == 1 && seconds == 1);
    if (!energy || toJoules == 0.0) return std::nullopt;
    // From joules to kilojoules: kJ gives 1000 / 1000 = 1, J and W s give 0.001.
    return toJoules / 1000.0;
}

}  // namespace cie
