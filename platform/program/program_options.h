// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

// What a program says of itself for --help and --version.
struct TProgramAbout {
    std::string_view Name;     // the program file's name: "backdrop"
    std::string_view Summary;  // one sentence: what it does
    std::string_view
        Details;  // further lines for --help, each ending in a line break; may be empty
};

// The version of every program of the build.
std::string_view ProgramVersion();

// The only two arguments the programs read. With "--help" or "--version" among the arguments
// (the first of them counts), the answer goes to `out` and the exit status is returned; with
// neither, nothing is printed and the program goes on, every other argument ignored.
std::optional<int> AnswerAboutOptions(int argc, const char* const* argv, const TProgramAbout& about,
                                      std::ostream& out);
