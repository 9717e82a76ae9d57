// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The programs' texts are bytes, kept as the files and the file system have them. Shown to the
// user they are read as UTF-8 when they are valid UTF-8, and otherwise as the 16-bit system's
// code page, Windows-1252, as old profile files are written in it.
bool IsValidUtf8(std::string_view bytes);

// The text as it is shown, in UTF-8. Bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) show as the control characters of the same number, so that no byte is lost.
std::string DisplayText(std::string_view bytes);
