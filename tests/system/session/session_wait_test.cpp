// SPDX-License-Identifier: GPL-3.0-or-later
// The session's wait follows every change of the files, one made just after the session read the
// settings it starts from too.
#include "system/session/session_wait.h"

#include <gtest/gtest.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/support/child_runs.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// The session blocks its signals for good; the child keeps that from the other tests.
TEST(SessionWaitTest, AChangeJustAfterTheStartingReadIsFollowed) {
    const std::string outcome = RunInChild([]() -> std::string {
        TempWindowsDir dir;
        dir.Write("win.ini", "[Desktop]\nPattern=1 2 3 4 5 6 7 8\n");
        TSessionSignals signals;
        TSessionWait wait(signals, [&] {
            TSessionSettings read = ReadSessionSettings();
            // Another program's OK, landing right after the reading.
            dir.Write("win.ini", "[Desktop]\nPattern=8 7 6 5 4 3 2 1\n");
            return read;
        });
        TSessionSettings settings = wait.StartingSettings();
        if (settings.Desktop.Pattern != ParsePattern("1 2 3 4 5 6 7 8")) {
            return "the start did not read the first file";
        }
        // In place of the display's descriptor: ready only after a long bound, so that a change
        // the wait missed shows as that, not as a hang.
        const int bound = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
        itimerspec at{};
        at.it_value.tv_sec = 20;
        timerfd_settime(bound, 0, &at, nullptr);
        std::optional<TSettingsChanges> followed;
        while (!followed) {
            const int ready = wait.Wait(bound, /*atOnce=*/false);
            if (ready != 0) {
                close(bound);
                return ready < 0 ? "the wait failed" : "the change was not followed";
            }
            wait.TakeWake({}, [&] {
                FollowSettings(settings, /*inForce=*/true, {},
                               [&](const TSettingsChanges& changes) { followed = changes; });
            });
        }
        close(bound);
        if (settings.Desktop.Pattern != ParsePattern("8 7 6 5 4 3 2 1")) {
            return "the follow did not read the changed file";
        }
        return followed->Desktop ? "followed" : "followed without a desktop change";
    });
    EXPECT_EQ(outcome, "followed");
}

}  // namespace
