// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <memory>

class TXConnection;

// A selection this process owns through a window of its own, the way managers of a screen claim
// their role: taken only when nobody owns it, with a time the server gave, and checked after.
class TSelectionOwner {
  public:
    enum class Outcome { kOwned, kOwnedByOther, kFailed };

    // Creates the owner window and takes `selection` when it has no owner.
    static std::unique_ptr<TSelectionOwner> Claim(const TXConnection& x, const xcb_screen_t& screen,
                                                  xcb_atom_t selection, Outcome& outcome);
    ~TSelectionOwner();
    TSelectionOwner(const TSelectionOwner&) = delete;
    TSelectionOwner& operator=(const TSelectionOwner&) = delete;

    xcb_window_t Window() const { return window_; }
    xcb_timestamp_t Time() const { return time_; }
    // True when the event takes this selection away from us.
    bool LostBy(const xcb_selection_clear_event_t& event) const;
    // Tells the screen's clients that a manager took the selection (the MANAGER message).
    void Announce(const xcb_screen_t& screen) const;

  private:
    TSelectionOwner(const TXConnection& x, xcb_window_t window, xcb_atom_t selection,
                    xcb_timestamp_t time)
        : x_(x), window_(window), selection_(selection), time_(time) {}

    const TXConnection& x_;
    xcb_window_t window_;
    xcb_atom_t selection_;
    xcb_timestamp_t time_;
};
