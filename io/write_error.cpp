// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/write_error.h"

#include <cstring>

namespace cie {

// Turns an errno value into the error thrown for a path.
PlatformError WriteError(const std::string& path, int error) { return UnableToWrite(path, std::strerror(error)); }

}  // namespace cie
