// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

// Everything one change gives the desktops (all of an OK's deliveries, one change the session
// follows) shares one bound, whatever each desktop's own library would wait: a desktop that
// answers each call just inside a per-call limit must not multiply it by the number of calls.
inline constexpr std::chrono::milliseconds kDeliveryBound{2000};

// A round of deliveries, open while the object lives. Rounds opened inside an open one are part
// of it; a delivery made outside any round is a round of its own.
class TDeliveryRound {
  public:
    TDeliveryRound();
    ~TDeliveryRound();
    TDeliveryRound(const TDeliveryRound&) = delete;
    TDeliveryRound& operator=(const TDeliveryRound&) = delete;

  private:
    bool outermost_;
};

// What is left of the open round's bound (zero once it ran out).
std::chrono::milliseconds DeliveryTimeLeft();

// Says once, in one line, that the round's bound ran out while `what` was being given.
void ReportDeliveryTimeRanOut(const char* what);
