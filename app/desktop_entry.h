// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting the user's default application for text files from its desktop
// entry: the Exec line taken apart by the Desktop Entry rules (quoting,
// escapes, field codes) into a program and an argument list; no shell ever
// sees it, so nothing in the entry or the file's name runs as a command.
#include <QString>
#include <QStringList>
#include <optional>

namespace cie {

struct ProgramCall {
    QString Program;  // as the entry names it; not looked up on PATH
    QStringList Arguments;
};

// The call that opens `file` with the application of desktop entry text
// `entry` (its [Desktop Entry] group): %f and %F give the file's path, %u
// and %U its file:// URL, %% a "%"; %i, %c, %k and the deprecated codes
// are dropped; without a file code the path is added last. Nothing for an
// entry that is not an application, runs in a terminal, has no Exec, or
// whose Exec breaks the rules (an open quote, a code inside quotes, %F or
// %U within a longer argument, an unknown code).
std::optional<ProgramCall> DesktopEntryCall(const QString& entry, const QString& file);

// The file of the default application for text/plain, as
// `xdg-mime query default text/plain` names it, found in the applications
// folders of $XDG_DATA_HOME and $XDG_DATA_DIRS; empty when there is none.
QString DefaultTextEditorEntry();

}  // namespace cie
