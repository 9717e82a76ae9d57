// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string_view>

// Where the profile files live: $WINDIR when set, else $XDG_CONFIG_HOME/backdrop (default
// ~/.config/backdrop). Not created here; writers create it when they first write.
std::filesystem::path ProfileDirectory();

// Whether $WINDIR names the profile directory (set and not empty).
bool ProfileDirectoryIsChosen();

// The path of a profile file: an existing file in the profile directory whose name matches
// without regard to letter case ("WIN.INI" for "win.ini"), else the name as given.
std::filesystem::path ProfilePath(std::string_view fileName);
