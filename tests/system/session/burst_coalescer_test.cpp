// SPDX-License-Identifier: GPL-3.0-or-later
// A burst of changes is taken as one once it is quiet, and a writer that never stops is still
// followed.
#include "system/session/burst_coalescer.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using Clock = TBurstCoalescer::Clock;

const Clock::time_point kStart{};

Clock::time_point At(int ms) {
    return kStart + milliseconds(ms);
}

TEST(BurstCoalescerTest, ADozenQuickChangesMakeOneBurst) {
    TBurstCoalescer changes(milliseconds(150), milliseconds(1000));
    EXPECT_FALSE(changes.Deadline());
    for (int i = 0; i < 12; ++i) {
        changes.NoteChange(At(i * 3));
        EXPECT_FALSE(changes.TakeFinishedBurst(At(i * 3 + 1)));
    }
    EXPECT_EQ(changes.Deadline(), At(33 + 150));
    EXPECT_FALSE(changes.TakeFinishedBurst(At(182)));
    EXPECT_TRUE(changes.TakeFinishedBurst(At(183)));
    // Taken once: nothing is left over for a second repaint.
    EXPECT_FALSE(changes.TakeFinishedBurst(At(500)));
    EXPECT_FALSE(changes.Deadline());
}

TEST(BurstCoalescerTest, AWriterThatNeverPausesIsFollowedAtTheLongestWait) {
    TBurstCoalescer changes(milliseconds(150), milliseconds(1000));
    int bursts = 0;
    for (int ms = 0; ms <= 2500; ms += 100) {
        changes.NoteChange(At(ms));
        bursts += changes.TakeFinishedBurst(At(ms)) ? 1 : 0;
    }
    EXPECT_EQ(bursts, 2);  // at 1000 and 2100
}

TEST(BurstCoalescerTest, ChangesAfterAFinishedBurstStartTheNextOne) {
    TBurstCoalescer changes(milliseconds(150), milliseconds(1000));
    changes.NoteChange(At(0));
    EXPECT_TRUE(changes.TakeFinishedBurst(At(150)));
    changes.NoteChange(At(900));
    EXPECT_EQ(changes.Deadline(), At(1050));
}

}  // namespace
