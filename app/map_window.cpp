// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/map_window.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/map_page.h"

namespace cie {

MapWindow::MapWindow(MapPage& page, QWidget* parent) : QWidget(parent, Qt::Window), page_(page) {
    setObjectName("MapWindow");
    setAccessibleName("Map window");
    // The parent's font, as the page has it; and the program ends with its
    // main window, whether this one is open or not.
    setAttribute(Qt::WA_WindowPropagation);
    setAttribute(Qt::WA_QuitOnClose, false);
    map_ = new MapPage(this);
    map_->setObjectName("MapWindowMap");
    map_->setAccessibleName("Zoomable map of the daily dose");
    map_->SetZoomable();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(map_);
    resize(820, 760);
    connect(&page_, &MapPage::shownChanged, this, &MapWindow::Follow);
    // A scale or unit chosen here is the page's choice too.
    // Bound to the page's life: the two go at the main window's end in either order.
    connect(map_, &MapPage::shownChanged, &page_, [this] { page_.TakeChoicesOf(*map_); });
    Follow();
}

void MapWindow::Follow() {
    if (isHidden()) return;  // caught up with when it opens again
    map_->ShowSameAs(page_);
    setWindowTitle(QString::fromUtf8("Map \u2013 ") + (page_.Loaded() ? page_.Title() : "nothing read yet"));
}

void MapWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Follow();
}

void MapWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace cie
