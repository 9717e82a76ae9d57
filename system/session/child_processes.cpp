// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/child_processes.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "profile/profile_directory.h"
#include "system/program_start.h"

pid_t TChildProcesses::Start(const std::string& commandLine) {
    // A bare saver name is a file of the profile directory, as the Desktop window's Test sees it.
    if (::chdir(ProfileDirectory().c_str()) != 0) {
        return -1;
    }
    const pid_t started = StartChildProgram(commandLine, ProcessGroup::kOwn);
    if (started < 0) {
        std::cerr << "backdrop-session: cannot start the screen saver \"" << commandLine << "\"\n";
    }
    return started;
}

void TChildProcesses::Signal(pid_t process, int signal) {
    ::kill(-process, signal);
    // A child that left its group for one of its own is still ours to signal.
    ::kill(process, signal);
}

// Only the group: the child itself is reaped, and its process id may be another's by now.
void TChildProcesses::EndLeftBehind(pid_t process) {
    ::kill(-process, SIGTERM);
}

std::vector<pid_t> TChildProcesses::TakeEnded() {
    std::vector<pid_t> ended;
    for (;;) {
        int status = 0;
        const pid_t process = ::waitpid(-1, &status, WNOHANG);
        if (process > 0) {
            ended.push_back(process);
        } else if (process < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return ended;
}
