// SPDX-License-Identifier: GPL-3.0-or-later
// backdrop-session: keeps the desktop settings in force for the login session.
#include <iostream>

#include "platform/program/program_options.h"
#include "system/session/session_loop.h"

namespace {

// Answers the options that only ask about the program from the text held here, and otherwise hands
// over to RunSession, whose result becomes the exit status.
constexpr TProgramAbout kAbout{
    "backdrop-session", "Keeps the desktop settings in force for the login session.",
    "It paints the desktop from win.ini, sets the screen-saver delay, starts the screen saver\n"
    "system.ini names when the session is idle, follows changes to the settings and serves the\n"
    "cursor blink time to programs. On a Wayland compositor with layer surfaces (sway and its\n"
    "family) it draws the desktop itself. One runs per display; started at login by its\n"
    "autostart entry, or under sway by /etc/sway/config.d/backdrop-session.\n"};

}  // namespace

int main(int argc, char** argv) {
    // The test is on the optional, not on the number in it: a status of 0 also ends the program
    // here.
    if (const std::optional<int> status = AnswerAboutOptions(argc, argv, kAbout, std::cout)) {
        return *status;
    }
    return RunSession();
}
