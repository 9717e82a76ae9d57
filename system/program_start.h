// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>
#include <cstdint>
#include <string_view>

inline constexpr std::uint16_t SW_SHOWNORMAL = 1;

// Starts a program: the command line (cut to 255 characters) is split at runs of blanks into the
// program and its arguments, and the program is started directly, never through a shell (no
// quoting, variables or wild cards), and not waited for. A program name without a directory is
// taken from the current directory, never from the search path. Returns a value above 31 when
// the program was started, else an error code: 2 no such file, 3 no such directory, 5 not
// allowed (not executable, a directory), 8 out of resources, 11 not a program the system can
// run. Callers ignore it. Leaves no zombie behind.
std::uint16_t WinExec(std::string_view commandLine, std::uint16_t showState);

enum class ProcessGroup { kOurs, kOwn };

// As WinExec, but the program stays a child of this process, for a caller that must know when it
// ends and may end it (the caller reaps it). With kOwn it leads a process group of its own (whose
// id is its process id), so that what it starts can be ended with it. Its process id, or -1 when
// it could not be started.
pid_t StartChildProgram(std::string_view commandLine, ProcessGroup group = ProcessGroup::kOurs);
