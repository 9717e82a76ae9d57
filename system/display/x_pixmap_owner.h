// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include "system/display/x_connection.h"

// Whether the client that made a pixmap is known to have left the server, its resources kept
// (closed down with RetainPermanent). Only such a client may be ended to free the pixmap: ending
// one that is still connected ends a running program.
//
// Known gone: `ourPainting` (the pixmap is the one our last painting left; our painters always
// close), or the server reports the owner's local process id, the server and we see the same
// process ids, and no process has that id.
bool PixmapOwnerGone(const TXConnection& x, xcb_pixmap_t pixmap, bool ourPainting);
