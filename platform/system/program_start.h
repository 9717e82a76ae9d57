#pragma once

#include <cstdint>
#include <string_view>

inline constexpr std::uint16_t SW_SHOWNORMAL = 1;

// Starts a program: the command line is split at blanks into the program and its arguments, and
// the program is started directly, never through a shell, and not waited for. A program name
// without a directory is taken from the current directory. Returns a value above 31 when the
// program was started, else an error code (callers ignore it). Leaves no zombie behind.
std::uint16_t WinExec(std::string_view commandLine, std::uint16_t showState);
