// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/save_dialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

namespace cie {

// Runs the modal save dialogs for tables and for pictures and returns the chosen path, or nothing
// when the user cancels. Neither writes a file. They differ in filters, default suffix and result:
// RunSaveDialog gives bytes in the file system's encoding with native separators,
// RunPictureSaveDialog a QString.
std::optional<std::string> RunSaveDialog(QWidget* parent, const QString& folder, const QString& proposedName) {
    QFileDialog dialog(parent, QStringLiteral("Save file as"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // "*" is "all files" here: "*.*" would hide names without a dot.
    dialog.setNameFilters(
        {QStringLiteral("csv (*.csv)"), QStringLiteral("text (*.txt)"), QStringLiteral("all files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // The option is a negative one: false keeps the question before an existing file is chosen.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setDirectory(folder);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return QFile::encodeName(QDir::toNativeSeparators(chosen.first())).toStdString();
}

std::optional<QString> RunPictureSaveDialog(QWidget* parent, const QString& folder, const QString& proposedName) {
    QFileDialog dialog(parent, QStringLiteral("Save picture as"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("PNG picture (*.png)"), QStringLiteral("SVG picture (*.svg)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // The default suffix follows the filter, because SavePicture goes by the suffix alone: a name
    // typed as "map" becomes map.svg under the SVG filter and map.png under the other.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains(QLatin1String("svg")) ? QStringLiteral("svg") : QStringLiteral("png"));
    });
    dialog.setDirectory(folder);
    dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first();
}

}  // namespace cie
