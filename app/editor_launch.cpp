#include "app/editor_launch.h"

#include <QStandardPaths>

namespace cie {

QStringList EditorCandidates() {
    return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),      QStringLiteral("kate"),
            QStringLiteral("kwrite"),            QStringLiteral("mousepad"),   QStringLiteral("xed"),
            QStringLiteral("pluma"),             QStringLiteral("featherpad"), QStringLiteral("leafpad"),
            QStringLiteral("xdg-open")};
}

QString StartEditor(const QString& file, const ProgramStarter& start) {
    // A name starting with "-" would be read as an option.
    const QString argument = file.startsWith(u'-') ? QStringLiteral("./") + file : file;
    for (const QString& name : EditorCandidates()) {
        const QString program = QStandardPaths::findExecutable(name);
        if (!program.isEmpty() && start(program, {argument})) return program;
    }
    return {};
}

}  // namespace cie
