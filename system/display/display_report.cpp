// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/display_report.h"

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

// Remembers each text for the life of the process under a lock, so threads can report together and
// only an identical text is dropped.
void ReportDisplayProblem(const std::string& problem) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::lock_guard<std::mutex> lock(mutex);
    if (reported.insert(problem).second) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, problem.c_str());
    }
}
