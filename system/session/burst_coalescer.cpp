// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/burst_coalescer.h"

#include <algorithm>

// Keeps a burst as its first and last change; an empty first_ means no burst is under way.
void TBurstCoalescer::NoteChange(Clock::time_point now) {
    if (!first_) {
        first_ = now;
    }
    last_ = now;
}

std::optional<TBurstCoalescer::Clock::time_point> TBurstCoalescer::Deadline() const {
    if (!first_) {
        return std::nullopt;
    }
    // With quiet 2 s and longest 10 s, changes from 0 to 9 s end at min(11, 10) = 10 s.
    return std::min(last_ + quiet_, *first_ + longest_);
}

bool TBurstCoalescer::TakeFinishedBurst(Clock::time_point now) {
    const auto deadline = Deadline();
    if (!deadline || now < *deadline) {
        return false;
    }
    first_.reset();
    return true;
}
