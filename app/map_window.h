// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The map window: the page "Map" once more, larger, in a resizable window
// of its own, where the map zooms and pans. It shows what the page shows
// for as long as it is open (the page stays the one that is fed) and hands
// its choices of scale and unit back to the page; its clicks, drags and
// Save picture are the map's own signals, bound where the page's are.
// Closing it only hides it: its zoom is there when it opens again.
#include <QWidget>

namespace cie {

class MapPage;

class MapWindow : public QWidget {
    Q_OBJECT
public:
    // Object name "MapWindow", its map "MapWindowMap". A window of its own
    // over `parent` (which it follows into its font), never a dialog.
    MapWindow(MapPage& page, QWidget* parent);

    MapPage* Map() const { return map_; }

protected:
    void showEvent(QShowEvent* event) override;
    // Esc closes this window alone.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The page's map and its title, while the window is open.
    void Follow();

    MapPage& page_;
    MapPage* map_ = nullptr;
};

}  // namespace cie
