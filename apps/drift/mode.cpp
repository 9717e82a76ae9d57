// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/drift/mode.h"

#include <cctype>

// Decides from the first argument alone; if it is missing, empty, without slash or dash, or has
// another letter, the result is SetupByDefault.
Mode ModeFromArguments(int argc, char** argv) {
    if (argc < 2) {
        return Mode::SetupByDefault;
    }
    const char* arg = argv[1];
    if (arg[0] != '/' && arg[0] != '-') {
        return Mode::SetupByDefault;
    }
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(arg[1])));
    // Testing arg[1] first keeps arg[2] within the string for a bare "/"; "/c:1234" passes,
    // "/config" does not.
    const bool alone = arg[1] != '\0' && (arg[2] == '\0' || arg[2] == ':');
    if (alone && letter == 's') {
        return Mode::Run;
    }
    if (alone && letter == 'c') {
        return Mode::Setup;
    }
    return Mode::SetupByDefault;
}
