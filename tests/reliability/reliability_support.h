// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>

// The names in a directory.
inline std::set<std::string> FilesIn(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Forks a child that runs `body` and leaves by _exit with its result: 0 for success, any other
// number for a failure of its own, 99 when an exception escaped. Nothing of the test program
// runs twice.
inline pid_t ForkChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        int status = 99;
        try {
            status = body();
        } catch (...) {
        }
        _exit(status);
    }
    return child;
}

// The child's exit status, or a negative number when it did not exit by itself.
inline int WaitForExit(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1000;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// Reads from the pipe until `count` bytes came or it was closed; the bytes read.
inline std::size_t ReadReports(int fd, std::size_t count) {
    std::size_t read = 0;
    char buffer[256];
    while (read < count) {
        const std::size_t wanted = count - read < sizeof buffer ? count - read : sizeof buffer;
        const ssize_t got = ::read(fd, buffer, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        read += static_cast<std::size_t>(got);
    }
    return read;
}

// The seed of a randomised test: $RELIABILITY_SEED when set, else a fresh one. The test prints
// it, so that a failing run can be repeated with the same seed.
inline unsigned ReliabilitySeed() {
    if (const char* seed = std::getenv("RELIABILITY_SEED"); seed != nullptr && *seed != '\0') {
        return static_cast<unsigned>(std::strtoul(seed, nullptr, 10));
    }
    return std::random_device{}();
}
