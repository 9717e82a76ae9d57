// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The command line that starts the screen saver `name` in a mode (" /s" run, " /c" set up): none
// when no ordinary file is there (relative names from the current directory) or when the name
// holds a blank, which the program start would split into some other program and arguments.
std::optional<std::string> ScreenSaverCommandLine(std::string_view name,
                                                  std::string_view modeSwitch);
