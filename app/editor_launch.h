// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting a plain-text editor on a file, detached, with the file's path as
// one argument of its own: no shell and no joined command line, so blanks,
// quotes and ";" in the name reach the editor unchanged.
#include <QString>
#include <QStringList>
#include <functional>

namespace cie {

// Starts `program` with `arguments` and does not wait; false when it could
// not be started. The window's default is QProcess::startDetached.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

// The editors tried after the default application, in order: graphical text editors of the common Linux
// desktops, then xdg-open, which hands the file to the desktop's default
// application for it. $EDITOR and $VISUAL are not used: they usually name a
// terminal editor, which started without a terminal shows nothing.
QStringList EditorCandidates();

// Starts the user's default application for text files, from its desktop
// entry file `defaultEntry` (empty: none known), on `file`; when it is not
// there or does not start, the first candidate found on PATH that starts.
// Returns the program started, or an empty text when none could be.
QString StartEditor(const QString& file, const ProgramStarter& start, const QString& defaultEntry);

}  // namespace cie
