// SPDX-License-Identifier: GPL-3.0-or-later
// A saver that starts its drawing program and waits for it: ending the saver ends both, and what a
// saver leaves running when it ends by itself is ended too. Real processes, watched through their
// process descriptors.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "system/session/child_processes.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// The drawing program's process id goes to the FIFO "drawing"; the saver then waits for it, or
// ends at once with "quit" as its second argument.
const char* const kForkingSaver =
    "#!/bin/sh\n"
    "sleep 1000 &\n"
    "echo $! >drawing\n"
    "[ \"$2\" = quit ] && exit 0\n"
    "wait\n";

// Hangs are the only failure this guards against: the processes end on a signal at once.
constexpr int kHangMilliseconds = 30'000;

int PidDescriptor(pid_t process) {
    return static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
}

// Whether the process of `pidfd` ended before the hang limit.
bool Ends(int pidfd) {
    pollfd ended{pidfd, POLLIN, 0};
    return ::poll(&ended, 1, kHangMilliseconds) == 1;
}

class SaverGroupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.Write("FORK.SCR", kForkingSaver);
        ::chmod((dir_.Path() / "FORK.SCR").c_str(), 0755);
        ASSERT_EQ(::mkfifo((dir_.Path() / "drawing").c_str(), 0600), 0);
    }

    // Starts the saver; gives its drawing program's process id.
    pid_t StartSaver(const std::string& commandLine, pid_t& saver) {
        saver = children_.Start(commandLine);
        EXPECT_GT(saver, 0);
        std::ifstream drawing(dir_.Path() / "drawing");
        pid_t program = -1;
        drawing >> program;
        return program;
    }

    TempWindowsDir dir_;
    TChildProcesses children_;
};

TEST_F(SaverGroupTest, EndingTheSaverEndsTheProgramItStarted) {
    pid_t saver = -1;
    const pid_t drawing = StartSaver("FORK.SCR /s", saver);
    ASSERT_GT(drawing, 0);
    const int drawingFd = PidDescriptor(drawing);
    ASSERT_GE(drawingFd, 0);
    EXPECT_EQ(::getpgid(drawing), saver);

    children_.Signal(saver, SIGTERM);
    int status = 0;
    EXPECT_EQ(::waitpid(saver, &status, 0), saver);
    EXPECT_TRUE(Ends(drawingFd)) << "the drawing program outlived its saver";
    ::close(drawingFd);
}

TEST_F(SaverGroupTest, WhatASaverLeavesRunningWhenItEndsIsEnded) {
    pid_t saver = -1;
    const pid_t drawing = StartSaver("FORK.SCR /s quit", saver);
    ASSERT_GT(drawing, 0);
    const int drawingFd = PidDescriptor(drawing);
    ASSERT_GE(drawingFd, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);

    children_.EndLeftBehind(saver);
    EXPECT_TRUE(Ends(drawingFd)) << "the drawing program outlived its saver";
    ::close(drawingFd);
}

}  // namespace
