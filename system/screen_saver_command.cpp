// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/screen_saver_command.h"

#include "platform/strings/text.h"
#include "system/file_search.h"

// Builds a saver's command line by plain joining, so the mode switch must bring its own leading
// blank: "a" and " /s" give "a /s".
std::optional<std::string> ScreenSaverCommandLine(std::string_view name,
                                                  std::string_view modeSwitch) {
    if (!FileExists(name) || name.find_first_of(" \t") != std::string_view::npos) {
        return std::nullopt;
    }
    return CutText(std::string(name) + std::string(modeSwitch));
}
