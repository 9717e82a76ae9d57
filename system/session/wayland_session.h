// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

class TSessionSignals;

// The session on a Wayland display whose desktop this program draws itself: a compositor that
// offers layer surfaces and a desktop without a settings service of its own. Nothing when the
// display is none of those (the caller goes on with the X display); else the exit status.
std::optional<int> RunWaylandSession(TSessionSignals& signals);

// True when the login session is a Wayland one, whichever platform a program's toolkit uses.
bool IsWaylandSession();
