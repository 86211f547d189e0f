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

// Starts the default application on a file and does not wait; returns what
// started, or an empty text when there is no default or it did not start.
// The window's default is OpenWithDefaultApplication (app/default_app.h)
// for text/plain.
using DefaultOpener = std::function<QString(const QString& file)>;

// Starts the user's default application for text files on `file` by
// `openDefault`; when there is none or it does not start, the first
// candidate found on PATH that starts, with `file` as its one argument.
// Returns what was started, or an empty text when nothing could be.
QString StartEditor(const QString& file, const ProgramStarter& start, const DefaultOpener& openDefault);

}  // namespace cie
