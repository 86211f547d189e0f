// SPDX-License-Identifier: GPL-3.0-or-later
// The whole window is repainted once a save dialog has closed and before
// each year of a run, so no pixel of the dialog stays in it on a display
// without a compositor. The "dialog" here is a magenta panel over the table
// that is hidden as the dialog returns: hiding only schedules a repaint, so
// its pixels stay in the window's backing store until the window repaints.
// On X11 (run under Xvfb by the test gui.repaint_x11) it is also a window of
// its own: the X server leaves its pixels on the screen where it was until
// the window handles the exposure, which a repaint alone does not.
#include <QScreen>
#include <QTableWidget>
#include <cstdlib>
#include <string_view>
#include <vector>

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

// Takes a picture of the screen at the first progress of a command, and
// counts the dialog's pixels at the first progress of every year it reads.
class GrabbingWindow : public Tmainform {
public:
    using Tmainform::Tmainform;
    void YearStarted(std::int32_t year) override {
        Tmainform::YearStarted(year);
        yearStarted_ = year;
    }
    void SetProgress(int position) override {
        Tmainform::SetProgress(position);
        if (!Grabbed) Grabbed = OnScreen(*this);
        if (!yearStarted_) return;
        const QImage screen = OnScreen(*this);
        YearsSeen.push_back(*yearStarted_);
        DialogPixelsInYears += DialogPixels(screen);
        yearStarted_.reset();
    }
    std::optional<QImage> Grabbed;
    std::vector<std::int32_t> YearsSeen;
    int DialogPixelsInYears = 0;

private:
    std::optional<std::int32_t> yearStarted_;
};

class RepaintTest : public WindowTest {
protected:
    // A panel in the dialog's colour over the table, painted into the
    // window (or a window of its own over it) and then hidden, as a closing
    // dialog leaves it.
    void ShowAndCloseDialog(bool ownWindow = false) {
        auto* table = Find<QTableWidget>("Grid");
        auto* dialog =
            ownWindow ? new QWidget(window_.get(), Qt::Dialog | Qt::FramelessWindowHint) : new QWidget(window_.get());
        if (ownWindow)
            dialog->setGeometry(QRect(table->mapToGlobal(QPoint(20, 20)), QSize(300, 200)));
        else
            dialog->setGeometry(QRect(table->mapTo(window_.get(), QPoint(20, 20)), QSize(300, 200)));
        QPalette palette = dialog->palette();
        palette.setColor(QPalette::Window, QColor::fromRgb(kDialogColour));
        dialog->setPalette(palette);
        dialog->setBackgroundRole(QPalette::Window);  // not the window's button face
        dialog->setAutoFillBackground(true);
        dialog->show();
        // The dialog stays open until it is on the screen (a loaded X server,
        // as under the sanitizers, takes longer than a fixed wait): the
        // window paints it in.
        EXPECT_TRUE(QTest::qWaitFor([&] { return DialogPixels(OnScreen(*window_)) > 1000; }, 5000))
            << "the dialog reaches the screen";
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

class WholeSpanRepaint : public RepaintTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WholeSpanRepaint, NoPixelOfTheSaveDialogStaysDuringAnyExportOfTheWholeSpan) {
    const bool ownWindow = GetParam();
    auto& window = Open<GrabbingWindow>();
    ASSERT_EQ(Text("SERto"), "2002") << "the whole span, 1958-2002, as the window starts";
    Click("BitBtn2");
    saveDialogShown_ = [this, ownWindow] { ShowAndCloseDialog(ownWindow); };
    struct Case {
        const char* Button;
        const char* File;
        std::size_t Years;  // read by the export, each with its own repaint
    };
    const Case cases[] = {
        {"BitBtn5", "statistic.csv", 0}, {"BitBtn6", "daily.csv", 45}, {"BitBtn7", "monthly.csv", 45}};
    for (const Case& c : cases) {
        window.YearsSeen.clear();
        window.DialogPixelsInYears = 0;
        dialogPixelsLeft = 0;
        saveAnswer_ = (root_ / c.File).string();
        Click(c.Button);
        ASSERT_TRUE(errors_.empty()) << c.Button << ": " << errors_.front();
        EXPECT_GT(dialogPixelsLeft, 1000) << c.Button << ": the dialog's pixels are there until the window repaints";
        EXPECT_EQ(window.YearsSeen.size(), c.Years) << c.Button;
        if (c.Years) {
            EXPECT_EQ(window.YearsSeen.back(), 2002) << c.Button << ": to the span's last year";
        }
        EXPECT_EQ(window.DialogPixelsInYears, 0) << c.Button << ": in no year of the export";
        EXPECT_EQ(DialogPixels(OnScreen(window)), 0) << c.Button << ": nor once it is done";
        EXPECT_TRUE(fs::exists(root_ / c.File)) << c.Button;
    }
}

// The dialog as a window of its own only where an X server shows another
// window's pixels in this one's (gui.repaint_x11 runs these tests on Xvfb).
std::vector<bool> DialogPlacements() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && std::string_view(platform) == "xcb") return {false, true};
    return {false};
}

INSTANTIATE_TEST_SUITE_P(Dialogs, WholeSpanRepaint, ::testing::ValuesIn(DialogPlacements()),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "AWindowOfItsOwn" : "PaintedIntoTheWindow";
                         });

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
