// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <vector>

#include "system/session/saver_runner.h"

// The session's own children: started by the platform's program start in the profile directory,
// each leading a process group of its own, signalled with their group, and reaped when they end.
class TChildProcesses : public TProcessControl {
  public:
    pid_t Start(const std::string& commandLine) override;
    void Signal(pid_t process, int signal) override;
    void EndLeftBehind(pid_t process) override;
    // The children that have ended since the last call, reaped.
    std::vector<pid_t> TakeEnded();
};
