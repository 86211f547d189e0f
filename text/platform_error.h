// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The errors the platform raises out of a command. Whoever shows one adds
// the final period: the text itself carries none.
#include <stdexcept>
#include <string>

namespace cie {

class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Floating point overflow": a number in a year file too large for its float.
PlatformError FloatingPointOverflow();
// "Invalid argument to date encode": an impossible calendar date.
PlatformError InvalidDateEncode();
// "Unable to write to PATH": a file that could not be written.
PlatformError UnableToWrite(const std::string& path);
// "Unable to write to PATH: REASON", for the files of the program's own
// commands, whose failures also say why.
PlatformError UnableToWrite(const std::string& path, const std::string& reason);

}  // namespace cie
