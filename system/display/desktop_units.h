// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

// The caret's blink time as win.ini keeps it is how long the caret stays on (and then off); the
// desktops and toolkits here keep the whole on-and-off cycle, within 100 to 2500 ms.
inline int BlinkCycleMilliseconds(int onMilliseconds) {
    return std::clamp(2 * onMilliseconds, 100, 2500);
}

// A delay in the whole units a desktop keeps, rounded up so that the saver never comes sooner
// than asked.
inline int DelayInUnits(int seconds, int secondsPerUnit) {
    return std::max(0, (seconds + secondsPerUnit - 1) / secondsPerUnit);
}
