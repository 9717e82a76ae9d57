// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/screen_saver_events.h"

#include <xcb/screensaver.h>

#include <iostream>

#include "system/display/x_connection.h"

// Listens for the server's screen-saver notices on one root window and chooses what the server
// shows while its saver is on. The constructor sets firstEvent_ only if the extension answers, and
// without it ShowOwnSaver does nothing and ChangeOf reports no change. ShowOwnSaver remembers its
// last choice in own_, so repeated calls send nothing.
TScreenSaverEvents::TScreenSaverEvents(const TXConnection& x, const xcb_screen_t& screen)
    : x_(x), root_(screen.root) {
    xcb_connection_t* connection = x.Get();
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_screensaver_id);
    const TReply<xcb_screensaver_query_version_reply_t> version(
        extension != nullptr && extension->present != 0
            ? xcb_screensaver_query_version_reply(
                  connection, xcb_screensaver_query_version(connection, 1, 1), nullptr)
            : nullptr);
    if (!version) {
        std::cerr << "backdrop-session: the X server reports no screen-saver activity "
                     "(MIT-SCREEN-SAVER); no screen saver is started\n";
        return;
    }
    // Extension event codes are given out by the server, so the base has to be kept for ChangeOf.
    firstEvent_ = extension->first_event;
    xcb_screensaver_select_input(connection, root_, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    // No reply is awaited here, so without a flush the request could stay in the client's buffer.
    xcb_flush(connection);
}

void TScreenSaverEvents::ShowOwnSaver(bool own) {
    if (!Available() || own == own_) {
        return;
    }
    own_ = own;
    xcb_connection_t* connection = x_.Get();
    if (own) {
        const std::uint32_t overrideRedirect = 1;
        xcb_screensaver_set_attributes(connection, root_, -1, -1, 1, 1, 0,
                                       XCB_WINDOW_CLASS_INPUT_ONLY, 0, XCB_COPY_FROM_PARENT,
                                       XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
    } else {
        xcb_screensaver_unset_attributes(connection, root_);
    }
    xcb_flush(connection);
}

std::optional<TScreenSaverEvents::Change> TScreenSaverEvents::ChangeOf(
    const xcb_generic_event_t& event) const {
    // The top bit only marks events sent by another client and is masked off: with a base of 92,
    // both 92 and 220 match.
    if (!firstEvent_ || (event.response_type & 0x7f) != *firstEvent_ + XCB_SCREENSAVER_NOTIFY) {
        return std::nullopt;
    }
    const auto& notice = reinterpret_cast<const xcb_screensaver_notify_event_t&>(event);
    if (notice.root != root_) {
        return std::nullopt;
    }
    switch (notice.state) {
        case XCB_SCREENSAVER_STATE_ON:
            return Change::kOn;
        case XCB_SCREENSAVER_STATE_OFF:
            return Change::kOff;
        default:
            return std::nullopt;  // a cycle: the saver program goes on as it is
    }
}

void TScreenSaverEvents::BlankNow() {
    // Our own window has to be withdrawn first, else the forced saver would show it instead of
    // blanking.
    ShowOwnSaver(false);
    xcb_force_screen_saver(x_.Get(), XCB_SCREEN_SAVER_ACTIVE);
    xcb_flush(x_.Get());
}
