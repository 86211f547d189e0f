// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_export.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

namespace cie {

QString SavePicture(const Picture& picture, const QString& path, qreal pngScale) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
        return QStringLiteral("%1: pictures are saved as .png or .svg files.").arg(path);
    if (picture.Size.isEmpty()) return QStringLiteral("%1: there is no picture to save.").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1 could not be written: %2.").arg(path, file.errorString());
    bool written = false;
    if (suffix == QLatin1String("png")) {
        const QSize pixels(static_cast<int>(std::lround(picture.Size.width() * pngScale)),
                           static_cast<int>(std::lround(picture.Size.height() * pngScale)));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(pngScale);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            picture.Paint(painter);
        }
        written = image.save(&file, "PNG");
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(picture.Size);
        svg.setViewBox(QRect(QPoint(0, 0), picture.Size));
        svg.setResolution(96);  // a CSS pixel: the file's width and height match the screen's
        svg.setTitle(QFileInfo(path).completeBaseName());
        {
            QPainter painter;
            written = painter.begin(&svg);
            if (written) picture.Paint(painter);
            written = painter.end() && written;
        }
        written = written && file.error() == QFileDevice::NoError;
    }
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return QStringLiteral("%1 could not be written: %2.").arg(path, reason);
    }
    if (!file.commit()) return QStringLiteral("%1 could not be written: %2.").arg(path, file.errorString());
    return {};
}

}  // namespace cie
