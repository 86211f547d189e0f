// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/provenance.h"

#include "cie_version.h"

namespace cie::cli {

namespace {

// Rebuilds a command line as text, putting arguments in single quotes unless every character is on
// a short plain list.
bool NeedsQuotes(const std::string& arg) {
    // Unquoted, an empty argument would vanish between the blanks.
    if (arg.empty()) return true;
    for (const char ch : arg) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           std::string_view("-_./=,:+@%").find(ch) != std::string_view::npos;
        if (!plain) return true;
    }
    return false;
}

std::string Quoted(const std::string& arg) {
    if (!NeedsQuotes(arg)) return arg;
    std::string quoted = "'";
    for (const char ch : arg) {
        // A shell has no escape inside single quotes, so close them, add an escaped quote and
        // reopen: it's becomes 'it'\''s'.
        if (ch == '\'')
            quoted.append("'\\''");
        else
            quoted.push_back(ch);
    }
    quoted.push_back('\'');
    return quoted;
}

}  // namespace

std::string_view CieVersion() { return kVersion; }

std::string CommandLineText(const std::vector<std::string>& args) {
    std::string text = "cie";
    for (const std::string& arg : args) text.append(" ").append(Quoted(arg));
    return text;
}

}  // namespace cie::cli
