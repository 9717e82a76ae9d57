// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the session program on the display named by DISPLAY until SIGTERM or SIGINT, or until the
// display goes away. Returns the program's exit code.
int RunSession();
