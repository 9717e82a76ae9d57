// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

// Whether the profile directory holds settings the user chose, which backdrop-session then keeps
// in force. The defaults a first start copies in are not a choice until the first OK in either
// window; a win.ini that no first start copied (a Windows directory's, one written before) is.
// Without a win.ini there is nothing chosen.
bool SettingsChosen();

// Said by a first start into `profileDirectory` before it copies the defaults in, so that no
// reader ever sees them as a choice. False when it cannot be said.
bool MarkSettingsAsDefaults(const std::filesystem::path& profileDirectory);

// Said by OK once its writes are done: the settings are a choice from now on. Throws the profile
// write error when they cannot be made one.
void ConfirmSettingsChoice();
