// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Keeps an Xvfb child process running for the lifetime of one object. The constructor spawns it
// and blocks until the server writes its display number into a pipe; the destructor ends it. A
// failed start throws nothing and leaves the display name empty, so Running() must be checked
// before Display() is used.
extern char** environ;

// An X server of the benchmark's own (Xvfb), so that its CPU time can be read beside the
// program's and nothing else draws on it. The display number comes back through -displayfd.
class PrivateXServer {
  public:
    explicit PrivateXServer(const std::string& screen) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> arguments{"Xvfb", "-displayfd", fd,    "-screen", "0",
                                           screen, "-nolisten",  "tcp", "-noreset"};
        // These pointers lead into the strings of `arguments`, which must stay unchanged until the
        // spawn.
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The child has its own copy of the write end; were this one left open, the read below
        // would never see end of file if the server exited without answering.
        close(fds[1]);
        if (spawned != 0) {
            // A failed spawn leaves the pid unspecified; zero keeps the destructor from signalling
            // an unrelated process.
            pid_ = 0;
            close(fds[0]);
            return;
        }
        std::string number;
        char c = 0;
        // An answer of "99" and a newline becomes ":99"; end of file before any character leaves
        // the name empty.
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Reaps the child, even one that exited early, so that no zombie remains.
            waitpid(pid_, nullptr, 0);
        }
    }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Running() const { return !display_.empty(); }
    const std::string& Display() const { return display_; }  // ":N"
    pid_t Pid() const { return pid_; }

  private:
    pid_t pid_ = 0;
    std::string display_;
};
