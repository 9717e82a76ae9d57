// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "system/display/desktop_delivery.h"
#include "system/display/x_connection.h"

// The desktop last handed to the deliveries on an X display, kept as a text on the default
// screen's root so that every program of the session sees it. The session program, following a
// win.ini write that a window's OK has already delivered, finds it there and delivers nothing
// again: each desktop gets each change once.

// Equal texts for the same description, picture file (name, size, time), screen and deliveries.
std::string ShownDesktopText(const TDesktopScene& scene,
                             const std::vector<std::unique_ptr<TDesktopDelivery>>& deliveries);

// Empty when none is noted (or the display cannot be read).
std::string NotedShownDesktop(const TXConnection& x);
// Noted before the deliveries start, so that a session reading win.ini meanwhile finds it.
void NoteShownDesktop(const TXConnection& x, const std::string& text);
