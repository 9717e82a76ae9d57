// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program/program_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks how a program answers --help and --version. AnswerAboutOptions prints to the stream it is
// given and returns status 0 for these two, and returns nullopt with nothing printed for other
// arguments. The tests pass kAbout as the program's description and look for its parts in the
// output.
constexpr TProgramAbout kAbout{"tool", "Does one thing.", "More on it.\n"};

struct TCase {
    std::vector<const char*> arguments;  // after the program's own name
    std::optional<int> status;
    std::string firstLine;  // of what is printed; empty when nothing is
};

TEST(ProgramOptionsTest, OnlyHelpAndVersionAreAnswered) {
    const std::string version = "tool " + std::string(ProgramVersion());
    // The first of the two options decides, even after arguments that mean nothing here, and near
    // misses such as "--helpful" or "-version" do not count.
    const std::vector<TCase> cases = {
        {{}, std::nullopt, ""},
        {{"-h", "-v", "help", "--helpful", "-version", "--", "file.ini"}, std::nullopt, ""},
        {{"--version"}, 0, version},
        {{"--help"}, 0, "Usage: tool [--help | --version]"},
        {{"-platform", "offscreen", "--version"}, 0, version},
        {{"--version", "--help"}, 0, version},
        {{"--help", "--version"}, 0, "Usage: tool [--help | --version]"},
    };
    for (const TCase& c : cases) {
        std::vector<const char*> argv = {"/usr/bin/tool"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::ostringstream out;
        // This argv has no closing null pointer, unlike the one main receives, so the arguments
        // must be walked by count.
        const std::optional<int> status =
            AnswerAboutOptions(static_cast<int>(argv.size()), argv.data(), kAbout, out);
        const std::string printed = out.str();
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.back());
        EXPECT_EQ(status, c.status);
        // With nothing printed, find gives npos and substr the whole empty string, which matches
        // an empty firstLine.
        EXPECT_EQ(printed.substr(0, printed.find('\n')), c.firstLine);
    }
}

TEST(ProgramOptionsTest, HelpNamesBothOptionsAndTheSummary) {
    const char* argv[] = {"tool", "--help"};
    std::ostringstream out;
    AnswerAboutOptions(2, argv, kAbout, out);
    const std::string help = out.str();
    // The usage line has a bracket right after --version, so the space here finds the option's own
    // entry.
    for (const char* part : {"Does one thing.\nMore on it.\n", "--help ", "--version ",
                             "Any other argument is ignored.\n"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
}

TEST(ProgramOptionsTest, VersionIsTheBuildsDottedNumber) {
    const std::string version(ProgramVersion());
    EXPECT_FALSE(version.empty());
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << version;
}

}  // namespace
