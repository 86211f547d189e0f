// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a file in the user's default application for its type, as the
// desktop's own library (GIO) chooses and starts it: mimeapps.list, TryExec,
// Hidden and D-Bus activation are honoured, and the file reaches the
// application as one argument (or one URI), never through a shell.
#include <string>

namespace cie {

// The content type of the exports for the default application.
inline constexpr const char* kTextContentType = "text/plain";

// Starts the default application for `contentType` ("text/plain") on the
// file `path` (made absolute: a name starting with "-" is no option) and
// does not wait for it. Returns the application's desktop id (or its name),
// or an empty text when there is no default or it could not be started.
std::string OpenWithDefaultApplication(const std::string& path, const char* contentType);

}  // namespace cie
