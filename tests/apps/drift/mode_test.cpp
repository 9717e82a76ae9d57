// SPDX-License-Identifier: GPL-3.0-or-later
// How drift reads the argument a screen-saver launcher gives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/drift/mode.h"

namespace {

// Each row is turned into an argv like main's. The rows also pin down what may follow the letter:
// "/s:1234" still runs, while "/save" falls back to SetupByDefault.
TEST(DriftMode, TheLetterAfterTheSlashOrDashDecides) {
    const struct {
        std::vector<std::string> arguments;
        Mode mode;
    } cases[] = {
        {{"/s"}, Mode::Run},
        {{"-S"}, Mode::Run},
        {{"/s:1234"}, Mode::Run},
        {{"/c"}, Mode::Setup},
        {{"/C:5678"}, Mode::Setup},
        {{}, Mode::SetupByDefault},
        {{"s"}, Mode::SetupByDefault},
        {{"/"}, Mode::SetupByDefault},
        {{"/save"}, Mode::SetupByDefault},
        {{"/p", "1234"}, Mode::SetupByDefault},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments{"drift"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        // Taken by reference, and only once the vector is full: the pointers lead into its own
        // strings, and a later insertion could move them.
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        // The null is not counted: "/p" "1234" gives a count of 3 and four pointers.
        argv.push_back(nullptr);
        EXPECT_EQ(ModeFromArguments(static_cast<int>(arguments.size()), argv.data()), c.mode)
            << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    }
}

}  // namespace
