// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window is repainted once a save dialog has closed and before
// each year of a run, so no pixel of the dialog stays in it on a display
// without a compositor. The "dialog" here is a magenta panel over the table
// that is hidden as the dialog returns: hiding only schedules a repaint, so
// its pixels stay in the window's backing store until the window repaints.
#include <QGuiApplication>
#include <QScreen>
#include <QTableWidget>

#include "window_fixture.h"

namespace cie::test {
namespace {

constexpr QRgb kDialogColour = qRgb(255, 0, 255);

// What the window shows now, from its backing store, not a fresh render.
QImage OnScreen(QWidget& window) { return window.screen()->grabWindow(window.winId()).toImage(); }

int DialogPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += (image.pixel(x, y) & 0xffffff) == (kDialogColour & 0xffffff);
    return count;
}

// Takes a picture of the screen at the first progress of a command.
class GrabbingWindow : public Tmainform {
public:
    using Tmainform::Tmainform;
    void SetProgress(int position) override {
        Tmainform::SetProgress(position);
        if (!Grabbed) Grabbed = OnScreen(*this);
    }
    std::optional<QImage> Grabbed;
};

class RepaintTest : public WindowTest {
protected:
    // A panel in the dialog's colour over the table, painted into the
    // window and then hidden, as a closing dialog leaves it.
    void ShowAndCloseDialog() {
        auto* table = Find<QTableWidget>("Grid");
        auto* dialog = new QWidget(window_.get());
        dialog->setGeometry(QRect(table->mapTo(window_.get(), QPoint(20, 20)), QSize(300, 200)));
        QPalette palette = dialog->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(kDialogColour));
        dialog->setPalette(palette);
        dialog->setBackgroundRole(QPalette::Window);  // not the window's button face
        dialog->setAutoFillBackground(true);
        dialog->show();
        // The dialog stays open a while: the window paints it in.
        QTest::qWait(50);
        dialog->hide();
        dialogPixelsLeft = DialogPixels(OnScreen(*window_));
        dialog->deleteLater();
    }
    int dialogPixelsLeft = 0;
};

TEST_F(RepaintTest, NoPixelOfTheSaveDialogStaysDuringAnExport) {
    auto& window = Open<GrabbingWindow>();
    TypeInto("SERto", "1959");
    window.Grabbed.reset();
    saveAnswer_ = (root_ / "daily.csv").string();
    saveDialogShown_ = [this] { ShowAndCloseDialog(); };
    Click("BitBtn6");  // Daily sums over 1958-1959
    ASSERT_TRUE(errors_.empty()) << errors_.front();
    EXPECT_GT(dialogPixelsLeft, 1000) << "the dialog's pixels are there until the window repaints";
    ASSERT_TRUE(window.Grabbed);
    EXPECT_EQ(window.Grabbed->size(), window.size() * window.devicePixelRatio());
    EXPECT_EQ(DialogPixels(*window.Grabbed), 0);
}

TEST_F(RepaintTest, NoPixelOfThePictureDialogStaysAfterItCloses) {
    Open();
    Click("BitBtn2");
    pictureAnswer_.reset();  // cancelled: nothing else happens after it
    pictureDialogShown_ = [this] { ShowAndCloseDialog(); };
    Find<QPushButton>("MapSavePicture")->click();
    ASSERT_EQ(pictureDialogs_.size(), 1u);
    EXPECT_GT(dialogPixelsLeft, 1000);
    EXPECT_EQ(DialogPixels(OnScreen(*window_)), 0);
}

}  // namespace
}  // namespace cie::test
