// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>

#include "system/session/selection_owner.h"

class TXConnection;

// Serves the cursor blink settings to the screen's toolkits as its XSETTINGS manager, when no other
// manager has the screen; otherwise (and once another takes over) it leaves them to that one and
// says so once. win.ini's rate is how long the caret stays on; toolkits take the whole cycle.
class TXSettingsManager {
  public:
    TXSettingsManager(const TXConnection& x, const xcb_screen_t& screen, int screenNumber,
                      int cursorBlinkRate);

    void SetCursorBlinkRate(int milliseconds);
    // True when the event was for the settings selection.
    bool HandleSelectionClear(const xcb_selection_clear_event_t& event);

  private:
    void Publish();
    void LeaveToOtherManager();

    const TXConnection& x_;
    std::unique_ptr<TSelectionOwner> owner_;
    xcb_atom_t settingsAtom_ = XCB_ATOM_NONE;
    std::uint32_t serial_ = 0;
    std::uint32_t blinkTimeChanged_ = 0;
    int cursorBlinkTime_;  // the cycle served
    bool toldOfOther_ = false;
};
