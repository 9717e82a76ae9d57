// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/saver_runner.h"

#include <signal.h>

#include <algorithm>

// Steers one saver process by its timers: running_ is the live child, endAt_ the end of its grace
// time and killAt_ the moment SIGKILL falls due. Deactivate sets endAt_, AskToEnd trades it for
// killAt_, and ChildEnded clears all three. Nothing here waits by itself, so the caller has to
// call RunDue when Deadline comes.
void TScreenSaverRunner::Activate(std::optional<std::string> commandLine, Clock::time_point now) {
    serverSaverOn_ = true;
    if (!running_) {
        if (commandLine) {
            StartSaver(*commandLine);
        }
        return;
    }
    // Still there from an earlier idle period although the user came back: hung.
    if (endAt_ || killAt_) {
        startWhenGone_ = std::move(commandLine);
        // A new idle period within the grace time cuts it short: the old saver is asked to end at
        // once.
        if (endAt_) {
            AskToEnd(now);
        }
    }
}

void TScreenSaverRunner::Deactivate(Clock::time_point now) {
    serverSaverOn_ = false;
    startWhenGone_.reset();
    // A saver already asked to end gets no second grace time; its kill time stands.
    if (running_ && !killAt_) {
        endAt_ = now + grace_;
    }
}

void TScreenSaverRunner::ChildEnded(pid_t process, Clock::time_point /*now*/) {
    if (!running_ || *running_ != process) {
        return;
    }
    processes_.EndLeftBehind(process);
    running_.reset();
    endAt_.reset();
    killAt_.reset();
    if (serverSaverOn_ && startWhenGone_) {
        const std::string commandLine = std::move(*startWhenGone_);
        startWhenGone_.reset();
        StartSaver(commandLine);
    }
}

void TScreenSaverRunner::EndRunningSaver() {
    if (running_) {
        processes_.Signal(*running_, SIGTERM);
    }
}

std::optional<TScreenSaverRunner::Clock::time_point> TScreenSaverRunner::Deadline() const {
    if (endAt_ && killAt_) {
        return std::min(*endAt_, *killAt_);
    }
    return endAt_ ? endAt_ : killAt_;
}

void TScreenSaverRunner::RunDue(Clock::time_point now) {
    if (!running_) {
        return;
    }
    if (endAt_ && now >= *endAt_) {
        AskToEnd(now);
    }
    if (killAt_ && now >= *killAt_) {
        processes_.Signal(*running_, SIGKILL);
        killAt_.reset();
    }
}

void TScreenSaverRunner::StartSaver(const std::string& commandLine) {
    const pid_t started = processes_.Start(commandLine);
    // After a failed start running_ stays empty, so the next Activate can try again.
    if (started > 0) {
        running_ = started;
    }
}

void TScreenSaverRunner::AskToEnd(Clock::time_point now) {
    processes_.Signal(*running_, SIGTERM);
    endAt_.reset();
    killAt_ = now + killAfter_;
}
