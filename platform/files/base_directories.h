// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The per-user base directories, each read from the environment here only. A relative value is
// ignored, as the base directory rules say.

// The variable's value when it is an absolute path.
std::optional<std::string> AbsoluteEnvironmentPath(const char* name);

// $HOME when set and not empty (relative or not), else the password database's entry, else "/".
std::filesystem::path HomeDirectory();

// $XDG_CONFIG_HOME, else HomeDirectory()/.config.
std::filesystem::path ConfigHome();

// $XDG_DATA_HOME, else an absolute $HOME/.local/share; empty when neither is there.
std::filesystem::path DataHome();

// $XDG_RUNTIME_DIR; empty when it is not set to an absolute path.
std::filesystem::path RuntimeHome();
