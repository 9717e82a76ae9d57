// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

#include "platform/ui/forms.h"
#include "tests/support/ui/test_driver.h"

// Shows the window and lets the window system's events run until it is the active one, so that
// its activation handler has run. Unlike ui_test::ShowAndActivate it reports no test failure and
// waits on nothing but the events themselves, so only the window's own work is timed.
inline bool ShowAndActivateNow(TForm& form) {
    form.Show();
    for (int round = 0; round < 10000; ++round) {
        ui_test::ProcessEvents();
        if (ui_test::IsActive(form)) {
            ui_test::ProcessEvents();  // the first paint
            return true;
        }
    }
    return false;
}

inline bool ShowAndActivateNow(TForm& form, benchmark::State& state) {
    if (ShowAndActivateNow(form)) {
        return true;
    }
    state.SkipWithError("the window did not become active");
    return false;
}
