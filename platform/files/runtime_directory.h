// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/files/file_descriptor.h"

// Our directory under $XDG_RUNTIME_DIR ("backdrop"), where the programs of a login session keep
// what they share: the live settings and the locks by which writers take turns. It is used only
// where nobody but the user can have put anything there or change it: the runtime directory and
// ours must belong to the user and be writable by nobody else, and ours may not be a link. Each
// check is made on the descriptor that is then used, so nothing can be swapped in between.
enum class RuntimeDirectory {
    kUnset,    // no $XDG_RUNTIME_DIR, or a relative one, which the base directory rules ignore
    kForeign,  // there, but not the user's own
    kFailed,   // the user's own, but it cannot be opened or made
    kOpened,
};

// Opens our directory, making it first when `create` is set (missing and not made, it is
// kFailed). `place` receives the path of what was checked last, for a message.
RuntimeDirectory OpenRuntimeDirectory(bool create, FileDescriptor& directory, std::string& place);

// The descriptor's file belongs to the user and is writable by nobody else.
bool IsPrivate(int fd);
