// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_icon.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace cie {

namespace {

QPixmap Drawn(int side) {
    QPixmap pixmap(side, side);
    // A new pixmap holds undefined pixels; this leaves the corners outside the rounded square
    // clear.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // What follows is laid out on a 64 x 64 square: at side 16 the factor is 0.25.
    p.scale(side / 64.0, side / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 150));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    p.setBrush(QColor(253, 231, 37));
    p.drawEllipse(QPointF(22, 22), 11, 11);
    p.setPen(QPen(QColor(253, 231, 37), 3, Qt::SolidLine, Qt::RoundCap));
    for (int k = 0; k < 8; ++k) {
        // Without save and restore each turn would add to the last; ray k lies at 45k degrees.
        p.save();
        p.translate(22, 22);
        p.rotate(45.0 * k);
        p.drawLine(QPointF(15, 0), QPointF(19, 0));
        p.restore();
    }
    QFont font;
    font.setPixelSize(24);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(20, 32, 42, 28), Qt::AlignCenter, QStringLiteral("UV"));
    return pixmap;
}

}  // namespace

QIcon WindowIcon() {
    QIcon icon;
    // Each size is drawn afresh, not scaled from another.
    for (const int side : {16, 32, 48, 64, 128}) icon.addPixmap(Drawn(side));
    return icon;
}

}  // namespace cie
