// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program/program_options.h"

#include <ostream>
#include <string_view>

#ifndef PROGRAM_VERSION
#error "PROGRAM_VERSION is defined by the build"
#endif

// Answers --version or --help from a program's own description, leaving the caller to exit with
// the returned status or, given no value, to carry on.
std::string_view ProgramVersion() {
    return PROGRAM_VERSION;
}

std::optional<int> AnswerAboutOptions(int argc, const char* const* argv, const TProgramAbout& about,
                                      std::ostream& out) {
    // Starts after argv[0], and a null entry ends the scan even before argc. For "--help
    // --version" the help is printed and the return keeps --version from being reached.
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            out << about.Name << ' ' << ProgramVersion() << '\n';
            return 0;
        }
        if (argument == "--help") {
            out << "Usage: " << about.Name << " [--help | --version]\n"
                << about.Summary << '\n'
                << about.Details << '\n'
                << "  --help     show this help and exit\n"
                << "  --version  show the version and exit\n"
                << "Any other argument is ignored.\n";
            return 0;
        }
    }
    return std::nullopt;
}
