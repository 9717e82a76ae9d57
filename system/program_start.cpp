// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/program_start.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/strings/text.h"

namespace {

// Results in the platform's own terms.
constexpr std::uint16_t kStarted = 32;  // the lowest success value; there is no instance handle
constexpr std::uint16_t kFileNotFound = 2;
constexpr std::uint16_t kPathNotFound = 3;
constexpr std::uint16_t kAccessDenied = 5;
constexpr std::uint16_t kOutOfMemory = 8;
constexpr std::uint16_t kNotAProgram = 11;

// Called between fork and _exit, so it only looks at its argument.
std::uint16_t ErrorCodeOf(int error) {
    switch (error) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case ETXTBSY:
            return kAccessDenied;
        case ENOMEM:
        case EAGAIN:
            return kOutOfMemory;
        default:
            return kNotAProgram;
    }
}

// Blanks (spaces and tabs) separate the words; a run of them counts as one. Nothing else is
// special: no quoting, no variables, no wild cards.
std::vector<std::string> SplitAtBlanks(std::string_view line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while ((start = line.find_first_not_of(" \t", start)) != std::string_view::npos) {
        const std::size_t end = line.find_first_of(" \t", start);
        words.emplace_back(line.substr(start, end - start));
        start = end;
    }
    return words;
}

// What the started program is given: its own signal dispositions and mask at their defaults, and
// no descriptor of ours beyond the standard three.
class SpawnSettings {
  public:
    explicit SpawnSettings(bool ownProcessGroup = false) {
        ::posix_spawnattr_init(&attributes_);
        sigset_t signals;
        ::sigemptyset(&signals);
        ::posix_spawnattr_setsigmask(&attributes_, &signals);
        ::sigfillset(&signals);
        ::posix_spawnattr_setsigdefault(&attributes_, &signals);
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
        if (ownProcessGroup) {
            ::posix_spawnattr_setpgroup(&attributes_, 0);
            flags |= POSIX_SPAWN_SETPGROUP;
        }
        ::posix_spawnattr_setflags(&attributes_, flags);
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    }
    ~SpawnSettings() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    const posix_spawnattr_t* Attributes() const { return &attributes_; }
    const posix_spawn_file_actions_t* Actions() const { return &actions_; }

  private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

// The program and its arguments as posix_spawn takes them. A bare name is a file of the current
// directory, never one found on the search path.
class SpawnArguments {
  public:
    explicit SpawnArguments(std::string_view commandLine)
        : words_(SplitAtBlanks(CutText(commandLine))) {
        if (words_.empty()) {
            return;
        }
        program_ =
            words_.front().find('/') == std::string::npos ? "./" + words_.front() : words_.front();
        for (std::string& word : words_) {
            arguments_.push_back(word.data());
        }
        arguments_.push_back(nullptr);
    }
    SpawnArguments(const SpawnArguments&) = delete;
    SpawnArguments& operator=(const SpawnArguments&) = delete;

    bool Empty() const { return words_.empty(); }
    const char* Program() const { return program_.c_str(); }
    char* const* Arguments() const { return arguments_.data(); }

  private:
    std::vector<std::string> words_;
    std::string program_;
    std::vector<char*> arguments_;
};

}  // namespace

// The program is started from a short-lived child that exits as soon as the start has succeeded
// or failed; that child is reaped here at once, and the program, left without a parent, is
// adopted and later reaped by the system. So nothing is waited for and no zombie stays behind,
// and no handler for child processes is needed that could disturb anyone else's.
std::uint16_t WinExec(std::string_view commandLine, std::uint16_t /*showState*/) {
    const SpawnArguments spawn(commandLine);
    if (spawn.Empty()) {
        return kFileNotFound;
    }
    const SpawnSettings settings;

    // Everything the child needs is prepared above: after fork it only calls posix_spawn and
    // _exit.
    const pid_t child = ::fork();
    if (child < 0) {
        return kOutOfMemory;
    }
    if (child == 0) {
        ::signal(SIGCHLD, SIG_DFL);
        pid_t started = 0;
        const int error = ::posix_spawn(&started, spawn.Program(), settings.Actions(),
                                        settings.Attributes(), spawn.Arguments(), environ);
        ::_exit(error == 0 ? 0 : ErrorCodeOf(error));
    }
    int status = 0;
    pid_t reaped;
    do {
        reaped = ::waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    if (reaped != child || !WIFEXITED(status)) {
        return kOutOfMemory;
    }
    return WEXITSTATUS(status) == 0 ? kStarted : static_cast<std::uint16_t>(WEXITSTATUS(status));
}

pid_t StartChildProgram(std::string_view commandLine, ProcessGroup group) {
    const SpawnArguments spawn(commandLine);
    if (spawn.Empty()) {
        return -1;
    }
    const SpawnSettings settings(group == ProcessGroup::kOwn);
    pid_t started = -1;
    const int error = ::posix_spawn(&started, spawn.Program(), settings.Actions(),
                                    settings.Attributes(), spawn.Arguments(), environ);
    return error == 0 ? started : -1;
}
