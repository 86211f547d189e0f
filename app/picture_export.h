// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving what a page shows as a picture file: PNG at a multiple of the
// screen's resolution, or SVG, chosen by the file's suffix.
#include <QSize>
#include <QString>
#include <functional>

class QPainter;

namespace cie {

// A picture: its size in screen pixels and how to paint it at that size.
struct Picture {
    QSize Size;
    std::function<void(QPainter&)> Paint;
};

// Writes `picture` to `path` (".png": `pngScale` times its size in pixels;
// ".svg": vector, its size in pixels). The file is replaced as every file
// the program writes (io/replaced_file.h): it appears complete or not at
// all, and an existing file is left as it was when writing fails. Returns
// an empty text on success, else the error to show.
QString SavePicture(const Picture& picture, const QString& path, qreal pngScale = 2.0);

}  // namespace cie
