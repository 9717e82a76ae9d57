// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the session does the same way on every display.

// OK writes a dozen keys within a few milliseconds; a writer that never pauses is still followed
// every second.
inline constexpr std::chrono::milliseconds kBurstQuiet{200};
inline constexpr std::chrono::milliseconds kBurstLongest{1000};
// A saver should end itself when the user comes back; after this it counts as hung.
inline constexpr std::chrono::milliseconds kSaverGrace{2000};
inline constexpr std::chrono::milliseconds kSaverKillAfter{2000};

// The directories whose files the session follows: the profile directory, the session store, and
// the directories that profile files which are links point into.
std::vector<std::filesystem::path> FollowedDirectories();

// Makes the profile directory the current directory, where a bare saver name is found and the
// saver runs, and gives the saver to start: none for "(None)", a directory that cannot be
// entered, a name that is no ordinary file or that the program start would split, or a file that
// cannot be run.
std::optional<std::string> SaverCommandLineEnteringProfileDirectory(const std::string& saver);

// Whether the settings take effect at login: only when the user chose them (none yet, or a first
// start's defaults, change nothing on the screen). Otherwise one line on standard error says that
// the session leaves the desktop as it is until the first OK.
bool SettingsTakeEffectAtLogin();
