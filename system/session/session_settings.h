// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "system/display/desktop_description.h"

// What the session program keeps in force, as the profile files and the session store hold it at
// one moment. The desktop is what it compares and what it paints.
struct TSessionSettings {
    TDesktopDescription Desktop;
    int ScreenSaveTimeOut = 0;  // seconds; the live value, else the stored one
    int CursorBlinkRate = 0;    // milliseconds
    std::string ScreenSaver;    // system.ini [boot] SCRNSAVE.EXE

    bool operator==(const TSessionSettings&) const = default;
};

// The blink rate served when win.ini holds none (or nothing usable): the platform's own default.
inline constexpr int kDefaultCursorBlinkRate = 530;

// From one reading of win.ini, one of system.ini and the session store.
TSessionSettings ReadSessionSettings();

// What a change from `before` to `after` asks of the session.
struct TSettingsChanges {
    bool Desktop = false;  // repaint
    bool ScreenSaveTimeOut = false;
    bool CursorBlinkRate = false;
    // No flag for the saver: the session looks at the saver file on every change anyway.
};
TSettingsChanges ChangesBetween(const TSessionSettings& before, const TSessionSettings& after);

// A session's step after a followed change of the files. Until its settings are in force, only a
// first choice counts: the settings are read afresh and `firstChoice` runs. Once in force, the
// settings take the new reading and `changed` runs with what changed.
void FollowSettings(TSessionSettings& settings, bool inForce,
                    const std::function<void()>& firstChoice,
                    const std::function<void(const TSettingsChanges&)>& changed);
