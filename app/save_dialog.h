// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The export's save dialog: title "Save file as", filters csv / text / all
// files with csv first, default suffix "csv", opened in the work folder on
// the proposed name, asking before an existing file is replaced.
#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace cie {

// The chosen path in the file system's encoding, or nothing when cancelled.
std::optional<std::string> RunSaveDialog(QWidget* parent, const QString& folder, const QString& proposedName);

}  // namespace cie

namespace cie {

// The picture's save dialog: title "Save picture as", filters PNG and SVG
// (the suffix of the chosen filter is added to a bare name), in `folder` on
// the proposed name, asking before an existing file is replaced. The chosen
// path, or nothing when cancelled.
std::optional<QString> RunPictureSaveDialog(QWidget* parent, const QString& folder, const QString& proposedName);

}  // namespace cie
