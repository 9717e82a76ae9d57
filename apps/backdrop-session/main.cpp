// backdrop-session: keeps the desktop settings in force for the login session.
#include <cstring>
#include <iostream>

#include "system/session/session_loop.h"

namespace {

const char* const kUsage =
    "Usage: backdrop-session [--help | --version]\n"
    "Keeps the desktop settings in force for the login session: paints the desktop from\n"
    "win.ini, sets the screen-saver delay, starts the chosen screen saver when the session is\n"
    "idle, follows changes to the settings and serves the cursor blink time to programs.\n"
    "One runs per display; started at login by its autostart entry.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "backdrop-session 1.0\n";
        return 0;
    }
    if (argc > 1) {
        std::cerr << "backdrop-session: unknown argument \"" << argv[1] << "\"\n" << kUsage;
        return 2;
    }
    return RunSession();
}
