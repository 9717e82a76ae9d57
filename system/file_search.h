// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Regular, non-hidden files of the current directory whose names match the mask ("*.scr") without
// regard to letter case; names as the file system has them, in the order found.
std::vector<std::string> FindFiles(std::string_view mask);

// True when `path` (relative to the current directory when it has no directory part) names a
// regular file that is not hidden (its name does not begin with ".").
bool FileExists(std::string_view path);
