// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/program_start.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_windows_dir.h"

namespace {

// Reports its process id and then each argument on a line of its own, through a FIFO that the
// test reads; the shell is only this script's interpreter and expands nothing it was given.
constexpr const char* kReportingScript =
    "#!/bin/sh\n"
    "{ echo $$; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > report.fifo\n";

void WriteFile(const std::filesystem::path& path, const std::string& content, mode_t mode) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    chmod(path.c_str(), mode);
}

// Blocks until the started program has written its report and closed the FIFO.
std::vector<std::string> ReadReport() {
    std::vector<std::string> lines;
    const int fd = open("report.fifo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return lines;
    }
    std::string bytes;
    char buffer[512];
    ssize_t count;
    while ((count = read(fd, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    close(fd);
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Blocks until the process has ended; it may be gone already. (The system call directly: this
// C library's header for it cannot be included from C++.)
void WaitForExit(pid_t pid) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
        ASSERT_EQ(errno, ESRCH);
        return;
    }
    pollfd watch{fd, POLLIN, 0};
    ASSERT_EQ(poll(&watch, 1, -1), 1);
    close(fd);
}

// The processes whose parent is this test, with their states ('Z' for a zombie).
std::vector<std::string> OurChildren() {
    std::vector<std::string> children;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;
        }
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        std::string state, parent;
        fields >> state >> parent;
        if (parent == self) {
            children.push_back(entry.path().filename().string() + " " + state);
        }
    }
    return children;
}

class WinExecTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteFile(dir_.Path() / "saver.scr", kReportingScript, 0755);
        std::filesystem::create_directory(dir_.Path() / "sub");
        WriteFile(dir_.Path() / "sub" / "saver.scr", kReportingScript, 0755);
    }

    TempWindowsDir dir_;
};

TEST_F(WinExecTest, StartsTheProgramWithItsArgumentsTakenLiterally) {
    struct Case {
        std::string commandLine;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"saver.scr /s", {"/s"}},
        {"saver.scr", {}},
        {"  saver.scr   /c \t x  ", {"/c", "x"}},
        {"sub/saver.scr /c", {"/c"}},
        {"saver.scr ; touch pwned", {";", "touch", "pwned"}},
        {"saver.scr $(touch pwned) `touch pwned` * $HOME \"a b\"",
         {"$(touch", "pwned)", "`touch", "pwned`", "*", "$HOME", "\"a", "b\""}},
        {"saver.scr && touch pwned | tee pwned > pwned",
         {"&&", "touch", "pwned", "|", "tee", "pwned", ">", "pwned"}},
        {"saver.scr " + std::string(300, 'a'), {std::string(255 - 10, 'a')}},  // line cut to 255
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        ASSERT_EQ(mkfifo("report.fifo", 0600), 0);
        ASSERT_GT(WinExec(c.commandLine, SW_SHOWNORMAL), 31);
        std::vector<std::string> report = ReadReport();
        ASSERT_FALSE(report.empty());
        WaitForExit(std::stoi(report.front()));
        report.erase(report.begin());
        EXPECT_EQ(report, c.arguments);
        EXPECT_FALSE(dir_.Exists("pwned"));
        EXPECT_EQ(OurChildren(), std::vector<std::string>{});  // none, and so no zombie
        std::filesystem::remove("report.fifo");
    }
}

TEST_F(WinExecTest, WhatIsNoProgramOfTheCurrentDirectoryIsNotStarted) {
    // Each would leave the file "started" if it ran, by itself or through a shell.
    const std::string marker = "#!/bin/sh\ntouch started\n";
    WriteFile(dir_.Path() / "readable.scr", marker, 0644);
    WriteFile(dir_.Path() / "text.scr", "touch started\n", 0755);
    std::filesystem::create_directory(dir_.Path() / "folder.scr");
    std::filesystem::create_directory(dir_.Path() / "bin");
    WriteFile(dir_.Path() / "bin" / "onpath", marker, 0755);
    const std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", ((dir_.Path() / "bin").string() + ":" + oldPath).c_str(), 1);

    struct Case {
        std::string commandLine;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {"missing.scr /s", 2},
        {"", 2},
        {"   ", 2},
        {"onpath /s", 2},  // never looked for on the search path
        {"nowhere/saver.scr /s", 2},
        {"saver.scr/x /s", 3},
        {"readable.scr /s", 5},
        {"folder.scr /s", 5},
        {"text.scr /s", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        EXPECT_EQ(WinExec(c.commandLine, SW_SHOWNORMAL), c.expected);
        EXPECT_FALSE(dir_.Exists("started"));
        EXPECT_EQ(OurChildren(), std::vector<std::string>{});
    }
    setenv("PATH", oldPath.c_str(), 1);
}

// The kept child: its own process id, reaped by the caller, with the same splitting and look-up.
TEST_F(WinExecTest, AKeptChildIsThisProcesssOwnWithItsArguments) {
    ASSERT_EQ(mkfifo("report.fifo", 0600), 0);
    const pid_t started = StartChildProgram("saver.scr  /s");
    ASSERT_GT(started, 0);
    const std::vector<std::string> report = ReadReport();
    EXPECT_EQ(report, (std::vector<std::string>{std::to_string(started), "/s"}));
    int status = 0;
    EXPECT_EQ(waitpid(started, &status, 0), started);
    EXPECT_TRUE(WIFEXITED(status));
}

TEST_F(WinExecTest, AKeptChildThatCannotStartGivesNoProcess) {
    WriteFile(dir_.Path() / "plain.scr", "not a program", 0644);
    for (const char* commandLine : {"missing.scr /s", "plain.scr /s", "sub /s", "", "  "}) {
        SCOPED_TRACE(commandLine);
        EXPECT_EQ(StartChildProgram(commandLine), -1);
    }
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // nothing was left to reap
}

}  // namespace
