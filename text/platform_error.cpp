// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/platform_error.h"

namespace cie {

// These functions build and return the errors without throwing them, so the caller writes the
// throw itself; path and reason go into the text unchanged.
PlatformError FloatingPointOverflow() { return PlatformError("Floating point overflow"); }
PlatformError InvalidDateEncode() { return PlatformError("Invalid argument to date encode"); }
PlatformError UnableToWrite(const std::string& path) { return PlatformError("Unable to write to " + path); }
PlatformError UnableToWrite(const std::string& path, const std::string& reason) {
    return PlatformError("Unable to write to " + path + ": " + reason);
}

}  // namespace cie
