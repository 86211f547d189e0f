// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the window comes up: centred on the screen's free area, but never
// with its title bar or left edge outside it, where a small screen or a
// large scale factor would leave the window unreachable.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

namespace cie {

// The top-left corner of a frame of `frame` size centred in `area`, moved
// inside it; a frame larger than the area keeps its top-left corner at the
// area's.
inline QPoint PlaceInside(const QRect& area, const QSize& frame) {
    const int x = area.left() + (area.width() - frame.width()) / 2;
    const int y = area.top() + (area.height() - frame.height()) / 2;
    return {std::max(area.left(), x), std::max(area.top(), y)};
}

}  // namespace cie
