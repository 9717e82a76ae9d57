// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/session_wait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <iostream>
#include <iterator>
#include <optional>

#include "system/session/session_parts.h"

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

// Members are built in the order the class declares them: the children before the runner that
// refers to them, and the watch before the first reading. `signals` is kept by reference and must
// outlive this object.
TSessionWait::TSessionWait(TSessionSignals& signals,
                           const std::function<TSessionSettings()>& readSettings)
    : signals_(signals),
      saverRunner_(children_, kSaverGrace, kSaverKillAfter),
      changes_(kBurstQuiet, kBurstLongest),
      watch_(FollowedDirectories),
      starting_(readSettings()) {}

// Takes the earlier of the burst's and the saver's deadlines; with neither, -1 lets poll sleep
// until a descriptor wakes it.
int TSessionWait::Timeout() const {
    std::optional<Clock::time_point> next = changes_.Deadline();
    if (const auto saver = saverRunner_.Deadline()) {
        next = next ? std::min(*next, *saver) : *saver;
    }
    if (!next) {
        return -1;
    }
    // Rounding up keeps 0.4 ms from becoming 0, which would spin until the deadline. A passed
    // deadline gives 0, and the cap of a minute keeps the value within an int; a longer wait is
    // simply worked out again next time.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
}

int TSessionWait::Wait(int displayDescriptor, bool atOnce) {
    pollfd watched[] = {{displayDescriptor, POLLIN, 0},
                        {signals_.Descriptor(), POLLIN, 0},
                        {watch_.Descriptor(), POLLIN, 0}};
    const int polled = poll(watched, std::size(watched), atOnce ? 0 : Timeout());
    // An interrupted poll is no failure: both flags become false and the caller goes round again.
    if (polled < 0 && errno != EINTR) {
        std::cerr << "backdrop-session: cannot wait for events\n";
        return -1;
    }
    signalled_ = polled > 0 && (watched[1].revents & POLLIN) != 0;
    filesChanged_ = polled > 0 && (watched[2].revents & POLLIN) != 0;
    // Errors and hang-ups count as ready too, not just input.
    return polled > 0 && watched[0].revents != 0 ? 1 : 0;
}

bool TSessionWait::TakeWake(const std::function<void()>& saverEnded,
                            const std::function<void()>& follow) {
    for (auto kind = signalled_ ? signals_.Take() : TSessionSignals::Kind::kNone;
         kind != TSessionSignals::Kind::kNone; kind = signals_.Take()) {
        if (kind == TSessionSignals::Kind::kEnd) {
            saverRunner_.EndRunningSaver();
            return false;
        }
        // Several children ending close together can merge into one SIGCHLD, so each signal
        // collects a list.
        for (const pid_t ended : children_.TakeEnded()) {
            // Asked before ChildEnded, which may make the runner forget this saver.
            const std::optional<pid_t> saver = saverRunner_.RunningSaver();
            saverRunner_.ChildEnded(ended, Clock::now());
            if (saver == ended && saverEnded) {
                saverEnded();
            }
        }
    }
    const auto now = Clock::now();
    if (filesChanged_ && watch_.TakeChanges()) {
        changes_.NoteChange(now);
    }
    // Checked on every wake, because a burst usually finishes by its deadline passing, with no new
    // file event.
    if (changes_.TakeFinishedBurst(now)) {
        follow();
    }
    saverRunner_.RunDue(now);
    return true;
}
