// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system/display/raster.h"

// A reply or error of libxcb, freed as libxcb asks.
struct TXFree {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using TReply = std::unique_ptr<Reply, TXFree>;

// A connection to the X server named by DISPLAY, closed with the object. Failures are reported
// once on standard error; a connection that breaks later is reported once and then left alone.
class TXConnection {
  public:
    // Nothing when DISPLAY is unset or the server cannot be reached or refuses.
    static std::unique_ptr<TXConnection> Open();
    ~TXConnection();
    TXConnection(const TXConnection&) = delete;
    TXConnection& operator=(const TXConnection&) = delete;

    xcb_connection_t* Get() const { return connection_; }
    // False (reported once) when the connection has broken.
    bool Usable() const;
    // Every screen of the server, in order.
    std::vector<xcb_screen_t*> Screens() const;
    xcb_screen_t* DefaultScreen() const;
    xcb_atom_t Atom(const char* name) const;
    // Waits until the server has handled everything sent so far; false when the connection broke.
    bool Sync() const;

    // Events come through these two, so that a wait for one event keeps the others for the event
    // loop instead of dropping them. The next event: one kept back first, then one that came in.
    TReply<xcb_generic_event_t> PollForEvent() const;
    // Waits for the first event `wanted` accepts, keeping back every other; nothing when the
    // connection broke.
    template <typename Wanted>
    TReply<xcb_generic_event_t> WaitForEvent(Wanted wanted) const {
        while (TReply<xcb_generic_event_t> event{xcb_wait_for_event(connection_)}) {
            if (wanted(*event)) {
                return event;
            }
            keptBack_.push_back(std::move(event));
        }
        return nullptr;
    }
    // Whether events wait in the queue kept back (the connection's descriptor does not show them).
    bool HasKeptBackEvents() const { return !keptBack_.empty(); }

  private:
    TXConnection(xcb_connection_t* connection, int defaultScreen)
        : connection_(connection), defaultScreen_(defaultScreen) {}
    xcb_connection_t* connection_;
    int defaultScreen_;
    mutable std::deque<TReply<xcb_generic_event_t>> keptBack_;
};

// The monitors RandR lists for the screen of `root`; the whole screen when it lists none or the
// server has no RandR 1.5.
std::vector<TMonitor> ScreenMonitors(const TXConnection& x, const xcb_screen_t& screen);

// Reports (once each) the errors the server sent for requests nobody waited on.
void ReportXErrors(const TXConnection& x);

// What an X error says, for a report: "BadValue (request 57)".
std::string XErrorText(const xcb_generic_error_t& error);
