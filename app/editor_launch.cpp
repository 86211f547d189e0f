// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/editor_launch.h"

#include <QStandardPaths>

namespace cie {

// Opens a file in a text editor: StartEditor asks the default opener first and, if that is unset
// or reports nothing started, tries the names listed here in order, so a name's place is its
// priority.
QStringList EditorCandidates() {
    return {QStringLiteral("gnome-text-editor"),
            QStringLiteral("gedit"),
            QStringLiteral("kate"),
            QStringLiteral("kwrite"),
            QStringLiteral("mousepad"),
            QStringLiteral("xed"),
            QStringLiteral("pluma"),
            QStringLiteral("featherpad"),
            QStringLiteral("leafpad"),
            QStringLiteral("xdg-open")};
}

QString StartEditor(const QString& file, const ProgramStarter& start, const DefaultOpener& openDefault) {
    if (openDefault) {
        if (QString started = openDefault(file); !started.isEmpty()) return started;
    }
    // A name starting with "-" would be read as an option.
    const QString argument = file.startsWith(u'-') ? QStringLiteral("./") + file : file;
    for (const QString& name : EditorCandidates()) {
        const QString program = QStandardPaths::findExecutable(name);
        // A program that is found but does not start leaves the search going with the next name.
        if (!program.isEmpty() && start(program, {argument})) return program;
    }
    return {};
}

}  // namespace cie
