// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI tests' own main: a QApplication for the widgets, offscreen unless
// the caller chose a platform, so that test discovery needs no display.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
