// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_export.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>
#include <exception>
#include <string_view>

#include "io/replaced_file.h"

namespace cie {

namespace {

// Draws a picture into memory as PNG or SVG and then replaces the target file with the finished
// bytes. SavePicture picks the encoder by the suffix, and both encoders call the same Paint in
// screen pixels. An encoder reports failure as an empty array, which SavePicture turns into an
// error text before it opens the file.
QByteArray PngBytes(const Picture& picture, qreal scale) {
    // At scale 2 a picture of 400 x 300 becomes 800 x 600 pixels; at 1.5 a width of 333 gives
    // 499.5, rounded to 500.
    const QSize pixels(static_cast<int>(std::lround(picture.Size.width() * scale)),
                       static_cast<int>(std::lround(picture.Size.height() * scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // With this ratio set, Paint still draws in units of Size and yet fills the larger image.
    image.setDevicePixelRatio(scale);
    // A new QImage has undefined pixels, so it must be filled before anything is painted.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.Paint(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes;
}

QByteArray SvgBytes(const Picture& picture, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(picture.Size);
    svg.setViewBox(QRect(QPoint(0, 0), picture.Size));
    svg.setResolution(96);  // a CSS pixel: the file's width and height match the screen's
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg)) return {};
    picture.Paint(painter);
    // The generator completes the document when painting ends, so the bytes are taken only after
    // this.
    if (!painter.end()) return {};
    return bytes;
}

}  // namespace

QString SavePicture(const Picture& picture, const QString& path, qreal pngScale) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return QStringLiteral("%1: pictures are saved as .png or .svg files.").arg(path);
    if (picture.Size.isEmpty()) return QStringLiteral("%1: there is no picture to save.").arg(path);
    const QByteArray bytes = suffix == QLatin1String("png") ? PngBytes(picture, pngScale)
                                                            : SvgBytes(picture, QFileInfo(path).completeBaseName());
    if (bytes.isEmpty()) return QStringLiteral("%1: the picture could not be drawn.").arg(path);
    // The program's one way of replacing a file: the name shows the old
    // file or the whole new one, never a part.
    try {
        // An exception from any of these steps becomes the returned error text; Commit comes last,
        // once all the bytes are written.
        ReplacedFile file;
        file.Open(QFile::encodeName(path).toStdString(), ReplaceMode::RegularFileOnly);
        file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        file.Commit();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what()) + u'.';
    }
    return {};
}

}  // namespace cie
