// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "bench/support/ready_mark.h"

extern char** environ;

// The environment of this process with `name` set to `value` (or left out when empty).
inline std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value,
                                                std::vector<std::string> base = {}) {
    std::vector<std::string> environment;
    if (base.empty()) {
        for (char** entry = environ; *entry != nullptr; ++entry) {
            base.emplace_back(*entry);
        }
    }
    for (std::string& entry : base) {
        if (entry.rfind(name + "=", 0) != 0) {
            environment.push_back(std::move(entry));
        }
    }
    if (!value.empty()) {
        environment.push_back(name + "=" + value);
    }
    return environment;
}

// The environment of this process with QT_QPA_PLATFORM set to `platform`.
inline std::vector<std::string> EnvironmentFor(const std::string& platform) {
    return EnvironmentWith("QT_QPA_PLATFORM", platform);
}

// A program to start and the arguments it gets.
struct TProgram {
    std::string Path;
    std::vector<std::string> Arguments;
};

// A started program; its standard output is read from Output, its errors go nowhere.
struct TStarted {
    pid_t Pid = 0;
    int Output = -1;
};

inline std::optional<TStarted> Start(const TProgram& program,
                                     std::vector<std::string>& environment) {
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments{program.Path};
    arguments.insert(arguments.end(), program.Arguments.begin(), program.Arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.Path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return std::nullopt;
    }
    return TStarted{pid, out[0]};
}

// Starts the program and waits for its ready mark; nanoseconds from just before the start to the
// mark, or nothing if the program printed none or failed.
inline std::optional<long long> TimeToReady(const TProgram& program,
                                            std::vector<std::string>& environment) {
    const long long start = MonotonicNanoseconds();
    const std::optional<TStarted> started = Start(program, environment);
    if (!started) {
        return std::nullopt;
    }
    std::string output;
    char buffer[64];
    for (ssize_t n; (n = read(started->Output, buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(started->Output);
    int status = 0;
    waitpid(started->Pid, &status, 0);
    const std::optional<long long> mark = ParseReadyMark(output);
    if (!mark || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return *mark - start;
}
