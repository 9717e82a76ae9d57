// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of these tests: one application object, on the offscreen platform unless another is
// asked for, made as patternpad's is: for a program file named patternpad, with no title set. The
// window test main of the platform layer would name the application after this test program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/application.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Only the application object sees this name; the test framework keeps the real arguments,
    // so anything it starts again is this program, never a patternpad.
    std::string program = "patternpad";
    std::vector<char*> arguments{program.data(), nullptr};
    int argumentCount = 1;
    TApplication application(argumentCount, arguments.data());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
