// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/line_reader.h"

namespace cie {

// Builds the error for an over-long line but only returns it; ForEachLine does the throwing.
PlatformError LineTooLong(const std::string& path) {
    return PlatformError("Line longer than " + std::to_string(kMaxLineBytes) + " bytes in " + path);
}

}  // namespace cie
