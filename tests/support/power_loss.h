// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/write_faults.h"

// A power loss in the middle of a write, simulated with the write steps' hook: the writer stops
// dead before a chosen step, and whatever it had not flushed to disk by then is lost.

using WriteSteps = std::vector<std::pair<std::string, WriteStep>>;

// The steps `body` goes through, in order: the name of the file written and the step.
inline WriteSteps StepsOf(const std::function<void()>& body) {
    WriteSteps steps;
    SetWriteFaultHook([&](std::string_view name, WriteStep step) {
        steps.emplace_back(name, step);
        return 0;
    });
    body();
    SetWriteFaultHook(nullptr);
    return steps;
}

// Runs `body` in a child that stops before its step `cut`; true when it stopped there.
inline bool RunCutBefore(std::size_t cut, const std::function<void()>& body) {
    const pid_t writer = fork();
    if (writer == 0) {
        std::size_t step = 0;
        SetWriteFaultHook([&](std::string_view, WriteStep) {
            if (step++ == cut) {
                _exit(0);
            }
            return 0;
        });
        body();
        _exit(1);
    }
    int status = 0;
    return waitpid(writer, &status, 0) == writer && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the data of `name` was flushed to disk before the step `cut`.
inline bool FlushedBefore(const WriteSteps& steps, std::size_t cut, const std::string& name) {
    for (std::size_t i = 0; i < cut && i < steps.size(); ++i) {
        if (steps[i].first == name && steps[i].second == WriteStep::kFlush) {
            return true;
        }
    }
    return false;
}
