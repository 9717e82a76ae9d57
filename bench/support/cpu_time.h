// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <fstream>

// CPU time a process has used so far, all its threads together, in nanoseconds: the scheduler's
// own count, exact where the tick-based counts of /proc/<pid>/stat are 10 ms coarse.
inline long long ProcessCpuNanoseconds(pid_t pid) {
    long long total = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long running = 0;
        if (schedstat >> running) {
            total += running;
        }
    }
    return total;
}
