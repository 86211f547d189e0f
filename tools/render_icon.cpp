// SPDX-License-Identifier: GPL-3.0-or-later
// cie-render-icon SVG PNG SIZE: draws the SVG icon into a SIZE x SIZE PNG
// with a transparent background, so the hicolor sizes come from the one
// drawing at build time.
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <charconv>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fputs("usage: cie-render-icon SVG PNG SIZE\n", stderr);
        return 2;
    }
    int size = 0;
    const char* end = argv[3] + std::strlen(argv[3]);
    const auto [stop, ec] = std::from_chars(argv[3], end, size);
    if (ec != std::errc{} || stop != end || size < 1 || size > 4096) {
        std::fprintf(stderr, "cie-render-icon: size %s is outside 1..4096\n", argv[3]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cie-render-icon: %s is no valid SVG\n", argv[1]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cie-render-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
