// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/delivery_round.h"

#include <optional>
#include <string>

#include "system/display/display_report.h"

namespace {

using Clock = std::chrono::steady_clock;

// Deliveries run on the thread of the program's window or the session's loop, one at a time.
std::optional<Clock::time_point>& OpenRoundDeadline() {
    // One deadline serves the whole program and has no value while no round is open. It has no
    // lock, so rounds must not be opened on several threads at once.
    static std::optional<Clock::time_point> deadline;
    return deadline;
}

}  // namespace

// A nested round leaves the deadline alone: opened 500 ms into a round, it has the remaining 1500
// ms, not a fresh 2000.
TDeliveryRound::TDeliveryRound() : outermost_(!OpenRoundDeadline()) {
    if (outermost_) {
        OpenRoundDeadline() = Clock::now() + kDeliveryBound;
    }
}

TDeliveryRound::~TDeliveryRound() {
    if (outermost_) {
        OpenRoundDeadline().reset();
    }
}

std::chrono::milliseconds DeliveryTimeLeft() {
    const std::optional<Clock::time_point>& deadline = OpenRoundDeadline();
    if (!deadline) {
        return kDeliveryBound;
    }
    // Rounding up keeps the last fraction of a millisecond from reading as zero, which means the
    // time ran out: 0.3 ms left gives 1 ms.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    return left.count() > 0 ? left : std::chrono::milliseconds{0};
}

void ReportDeliveryTimeRanOut(const char* what) {
    ReportDisplayProblem(std::string("the desktop did not take the settings within ") +
                         std::to_string(kDeliveryBound.count() / 1000) + " s; " + what +
                         " and what was left to give were passed over");
}
