// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

// Runs the system-parameter tool (a separate program built beside the tests) as a new process
// of the same session: same environment, same current directory.
struct TToolResult {
    // Stays -1 when the pipe or the process could not be made, or when the tool did not exit
    // normally.
    int exitCode = -1;
    std::string output;
};

// Returns -1 when the spawn fails; otherwise the caller must reap the process, as RunTool does
// through WaitTool. A negative `outputFd` leaves the tool on the caller's own standard output.
inline pid_t StartTool(const std::vector<std::string>& arguments, int outputFd = -1) {
    std::vector<std::string> words{SYSTEM_PARAMETER_TOOL};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of `words`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline int WaitTool(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    // An exit with 3 gives 3; death by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline TToolResult RunTool(const std::vector<std::string>& arguments) {
    TToolResult result;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        return result;
    }
    const pid_t pid = StartTool(arguments, pipeFds[1]);
    // While this write end stayed open, the read loop would never see end of file.
    close(pipeFds[1]);
    char buffer[256];
    ssize_t count;
    // Draining comes before waiting, since a tool blocked on a full pipe would never exit.
    while ((count = read(pipeFds[0], buffer, sizeof buffer)) > 0 || (count < 0 && errno == EINTR)) {
        if (count > 0) {
            result.output.append(buffer, static_cast<std::size_t>(count));
        }
    }
    close(pipeFds[0]);
    if (pid > 0) {
        result.exitCode = WaitTool(pid);
    }
    return result;
}
