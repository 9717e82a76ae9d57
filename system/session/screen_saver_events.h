// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

class TXConnection;

// The X server's own screen saver, watched through its MIT-SCREEN-SAVER notices. While a saver
// program of ours is to run, the server is given a saver window of our own (tiny, input only) to
// show instead of blanking, so that what the screen shows is the saver program's window; with no
// program to run the server blanks as it always does.
class TScreenSaverEvents {
  public:
    enum class Change { kOn, kOff };

    TScreenSaverEvents(const TXConnection& x, const xcb_screen_t& screen);
    // False (said once at start) when the server has no such extension.
    bool Available() const { return firstEvent_.has_value(); }
    void ShowOwnSaver(bool own);
    // The change an event reports, if it is one of these notices.
    std::optional<Change> ChangeOf(const xcb_generic_event_t& event) const;
    // Blanks the screen the server's own way (when a saver program could not start after all).
    void BlankNow();

  private:
    const TXConnection& x_;
    xcb_window_t root_;
    std::optional<std::uint8_t> firstEvent_;
    bool own_ = false;
};
