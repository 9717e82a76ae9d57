// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The default Windows directory the install carries (patterns, pictures, a screen saver): the
// data directory beside the running program, <bin>/../share/backdrop/windows as installed.
std::filesystem::path DefaultWindowsDirectory();

struct TSeedOutcome {
    std::vector<std::string> Copied;  // file names, in the order copied
    // The first file that could not be copied; the others were still tried.
    std::optional<std::filesystem::path> Failed;
};

// A profile directory holding neither win.ini nor control.ini (in any letter case) is a first
// start: it gets every regular file of `from` whose name it holds in no letter case, marked as
// defaults that are no choice yet. Nothing there is ever replaced, and with WINDIR set nothing is
// copied at all: that directory is the user's own.
TSeedOutcome SeedProfileDirectory(const std::filesystem::path& from);

// A start from the desktop's menu: the current directory is the home directory and no terminal
// is on standard input. A start from a terminal keeps the directory the user is in.
bool StartedFromMenu();

// What both programs do before their first window: seed a first start from the default
// directory, and started from the menu, work in the profile directory so that its savers and
// pictures are listed. The failed copy's message when one failed, to be reported once.
std::optional<std::string> PrepareFirstStart();
