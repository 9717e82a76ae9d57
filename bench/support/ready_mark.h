// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <time.h>

#include <cstdio>
#include <optional>
#include <string>

// How a start-up program tells the benchmark that its window is ready: one line on standard
// output holding the monotonic clock in nanoseconds, which is the same clock in every process.
inline long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

inline void PrintReadyMark() {
    std::printf("%lld\n", MonotonicNanoseconds());
    std::fflush(stdout);
}

inline std::optional<long long> ParseReadyMark(const std::string& output) {
    long long mark = 0;
    if (std::sscanf(output.c_str(), "%lld", &mark) != 1) {
        return std::nullopt;
    }
    return mark;
}
