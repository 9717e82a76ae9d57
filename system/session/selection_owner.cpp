// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/selection_owner.h"

#include <cstdlib>

#include "system/display/x_connection.h"

namespace {

// An unmapped window off the screen: it only owns the selection and holds properties.
xcb_window_t CreateOwnerWindow(xcb_connection_t* connection, const xcb_screen_t& screen) {
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_PROPERTY_CHANGE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen.root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    return window;
}

// The server's time now: the time of a property change of our own window. Nothing else has been
// asked of this window yet, so the first property notice on it is this one. Other events wait
// for the event loop: among them may be the notice that a claim made just before was lost.
xcb_timestamp_t ServerTime(const TXConnection& x, xcb_window_t window) {
    xcb_connection_t* connection = x.Get();
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(connection);
    const TReply<xcb_generic_event_t> notice =
        x.WaitForEvent([&](const xcb_generic_event_t& event) {
            return (event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                   reinterpret_cast<const xcb_property_notify_event_t&>(event).window == window;
        });
    return notice ? reinterpret_cast<const xcb_property_notify_event_t*>(notice.get())->time
                  : XCB_CURRENT_TIME;
}

xcb_window_t Owner(const TXConnection& x, xcb_atom_t selection) {
    const TReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        x.Get(), xcb_get_selection_owner(x.Get(), selection), nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

std::unique_ptr<TSelectionOwner> TSelectionOwner::Claim(const TXConnection& x,
                                                        const xcb_screen_t& screen,
                                                        xcb_atom_t selection, Outcome& outcome) {
    outcome = Outcome::kFailed;
    if (selection == XCB_ATOM_NONE || !x.Usable()) {
        return nullptr;
    }
    if (Owner(x, selection) != XCB_WINDOW_NONE) {
        outcome = Outcome::kOwnedByOther;
        return nullptr;
    }
    xcb_connection_t* connection = x.Get();
    const xcb_window_t window = CreateOwnerWindow(connection, screen);
    const xcb_timestamp_t time = ServerTime(x, window);
    std::unique_ptr<TSelectionOwner> owner(new TSelectionOwner(x, window, selection, time));
    xcb_set_selection_owner(connection, window, selection, time);
    // Two taking it at once: the server settles who has it.
    const xcb_window_t now = Owner(x, selection);
    if (now == window) {
        outcome = Outcome::kOwned;
        return owner;
    }
    outcome = now == XCB_WINDOW_NONE ? Outcome::kFailed : Outcome::kOwnedByOther;
    return nullptr;
}

TSelectionOwner::~TSelectionOwner() {
    if (x_.Usable()) {
        xcb_destroy_window(x_.Get(), window_);
        xcb_flush(x_.Get());
    }
}

bool TSelectionOwner::LostBy(const xcb_selection_clear_event_t& event) const {
    return event.owner == window_ && event.selection == selection_;
}

void TSelectionOwner::Announce(const xcb_screen_t& screen) const {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = screen.root;
    message.type = x_.Atom("MANAGER");
    message.data.data32[0] = time_;
    message.data.data32[1] = selection_;
    message.data.data32[2] = window_;
    xcb_send_event(x_.Get(), 0, screen.root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
}
