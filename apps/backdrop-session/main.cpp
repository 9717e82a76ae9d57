// backdrop-session: keeps the desktop settings in force for the login session.
#include <iostream>

#include "platform/program/program_options.h"
#include "system/session/session_loop.h"

namespace {

constexpr TProgramAbout kAbout{
    "backdrop-session",
    "Keeps the desktop settings in force for the login session.",
    "It paints the desktop from win.ini, sets the screen-saver delay, starts the screen saver\n"
    "system.ini names when the session is idle, follows changes to the settings and serves the\n"
    "cursor blink time to programs. One runs per display; started at login by its autostart\n"
    "entry.\n"};

}  // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> status = AnswerAboutOptions(argc, argv, kAbout, std::cout)) {
        return *status;
    }
    return RunSession();
}
