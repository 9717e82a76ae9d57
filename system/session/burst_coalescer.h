// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <optional>

// Gathers a burst of file changes into one: the burst is over once no change has come for the
// quiet time, or at the latest the longest wait after its first change, so that a writer that
// never stops still gets its changes applied.
class TBurstCoalescer {
  public:
    using Clock = std::chrono::steady_clock;

    TBurstCoalescer(Clock::duration quiet, Clock::duration longest)
        : quiet_(quiet), longest_(longest) {}

    void NoteChange(Clock::time_point now);
    // When the burst under way is over; none when there is none.
    std::optional<Clock::time_point> Deadline() const;
    // True once, when the burst under way is over at `now`; it is then forgotten.
    bool TakeFinishedBurst(Clock::time_point now);

  private:
    Clock::duration quiet_;
    Clock::duration longest_;
    std::optional<Clock::time_point> first_;
    Clock::time_point last_{};
};
