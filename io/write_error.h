// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error of a file the program could not write, with the system's reason.
#include <string>

#include "text/platform_error.h"

namespace cie {

// UnableToWrite(path, the system's text for errno `error`):
// "Unable to write to PATH: No space left on device".
PlatformError WriteError(const std::string& path, int error);

}  // namespace cie
