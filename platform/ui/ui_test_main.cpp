// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of window test programs: one application object on the offscreen platform unless
// another is asked for, then every test.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
