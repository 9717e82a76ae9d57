// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/xsettings_manager.h"

#include <iostream>
#include <string>

#include "system/display/desktop_units.h"
#include "system/display/x_connection.h"
#include "system/session/xsettings_encoding.h"

// Claims the XSETTINGS selection of one X screen and serves the cursor blink settings from the
// owner's window. The property is written before the ownership is announced, so that a client
// reacting to the announcement finds the settings there. Later rate changes are published only
// while the selection is held; once it is lost, the owner is dropped and nothing here claims it
// again.
TXSettingsManager::TXSettingsManager(const TXConnection& x, const xcb_screen_t& screen,
                                     int screenNumber, int cursorBlinkRate)
    : x_(x), cursorBlinkTime_(BlinkCycleMilliseconds(cursorBlinkRate)) {
    const std::string selection = "_XSETTINGS_S" + std::to_string(screenNumber);
    TSelectionOwner::Outcome outcome;
    owner_ = TSelectionOwner::Claim(x, screen, x.Atom(selection.c_str()), outcome);
    if (!owner_) {
        if (outcome == TSelectionOwner::Outcome::kOwnedByOther) {
            LeaveToOtherManager();
        }
        return;
    }
    settingsAtom_ = x.Atom("_XSETTINGS_SETTINGS");
    Publish();
    owner_->Announce(screen);
    xcb_flush(x.Get());
}

void TXSettingsManager::SetCursorBlinkRate(int milliseconds) {
    const int cycle = BlinkCycleMilliseconds(milliseconds);
    if (cycle == cursorBlinkTime_) {
        return;
    }
    // Kept even without the selection, although nothing is published then.
    cursorBlinkTime_ = cycle;
    if (owner_) {
        // Raised before publishing, so that the blink time carries the serial of the very
        // publication that changes it: the first change gives both the value 1.
        ++serial_;
        blinkTimeChanged_ = serial_;
        Publish();
    }
}

bool TXSettingsManager::HandleSelectionClear(const xcb_selection_clear_event_t& event) {
    if (!owner_ || !owner_->LostBy(event)) {
        return false;
    }
    owner_.reset();
    LeaveToOtherManager();
    return true;
}

void TXSettingsManager::Publish() {
    const std::vector<std::uint8_t> data = EncodeSettings(
        serial_,
        {{"Net/CursorBlink", 1, 0}, {"Net/CursorBlinkTime", cursorBlinkTime_, blinkTimeChanged_}});
    xcb_change_property(x_.Get(), XCB_PROP_MODE_REPLACE, owner_->Window(), settingsAtom_,
                        settingsAtom_, 8, static_cast<std::uint32_t>(data.size()), data.data());
    xcb_flush(x_.Get());
}

void TXSettingsManager::LeaveToOtherManager() {
    if (!toldOfOther_) {
        toldOfOther_ = true;
        std::cerr << "backdrop-session: another settings manager serves this screen; the cursor "
                     "blink time is left to it\n";
    }
}
