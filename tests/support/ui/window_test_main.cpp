// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of window test programs: one application object on the offscreen platform unless
// another is asked for, then every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    // A text box's caret stays shown: its blink would change a window's pixels between two looks
    // at them whenever a test takes longer than half a blink.
    QApplication::setCursorFlashTime(0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
