// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

#include "platform/files/spliced_copy.h"
#include "profile/ini_lines.h"

// Access to a profile file named without a directory ("win.ini"), one pass over its lines.

// Calls `read` with the file's lines. False, without the call, when the file is missing, is not a
// regular file or cannot be opened.
bool ReadProfileLines(std::string_view fileName, const std::function<void(IniLineScanner&)>& read);

// Reads the file's lines (none when there is no file) and puts the changes into the copy.
using ProfileEdit = std::function<void(IniLineScanner& lines, SplicedCopy& copy)>;

// One complete step against every other writer of ours: locks the file, reads it afresh, applies
// the edit and, when it changed anything, puts the result in place atomically (a temporary file
// beside it, written, flushed to disk and renamed over it, its mode kept). On any failure the
// file is left as it was and Exception "Unable to write to <fileName>" is raised.
void EditProfileFile(std::string_view fileName, const ProfileEdit& edit);

// The failure of every write: "Unable to write to <fileName>".
[[noreturn]] void ThrowUnableToWrite(std::string_view fileName);
