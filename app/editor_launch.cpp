// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/editor_launch.h"

#include <QFile>
#include <QStandardPaths>

#include "app/desktop_entry.h"

namespace cie {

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

QString StartEditor(const QString& file, const ProgramStarter& start, const QString& defaultEntry) {
    // A name starting with "-" would be read as an option.
    const QString argument = file.startsWith(u'-') ? QStringLiteral("./") + file : file;
    QFile entry(defaultEntry);
    // A desktop entry is a few lines; a larger file is no entry.
    if (!defaultEntry.isEmpty() && entry.size() < 65536 && entry.open(QIODevice::ReadOnly)) {
        if (const auto call = DesktopEntryCall(QString::fromUtf8(entry.readAll()), argument)) {
            const QString program = QStandardPaths::findExecutable(call->Program);
            if (!program.isEmpty() && start(program, call->Arguments)) return program;
        }
    }
    for (const QString& name : EditorCandidates()) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty() && start(program, {argument})) return program;
    }
    return {};
}

}  // namespace cie
