// SPDX-License-Identifier: GPL-3.0-or-later
// Drops one file on a window the way a file manager does, over XDND: enters the window with
// text/uri-list, moves to a point, drops when the window accepts, and hands over the file's
// address when the window asks for it.
//   xdnd_drop WINDOW X Y PATH   WINDOW the top-level window (xdotool's id), X Y on the screen
// Prints "dropped" and exits 0 once the window reports the drop done and accepted; "refused" and
// exit 1 when it does not accept the file.
#include <xcb/xcb.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "tests/support/x_reply.h"

namespace {

// Takes at most five values, as data32 holds five words; words not given stay zero from the
// initialisation.
void Send(xcb_connection_t* c, xcb_window_t target, xcb_atom_t type,
          std::initializer_list<std::uint32_t> data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = target;
    message.type = type;
    int i = 0;
    for (const std::uint32_t value : data) {
        message.data.data32[i++] = value;
    }
    // With an empty event mask the server delivers the event to the client that created the target
    // window, whatever that client has selected. The flush is needed because main next blocks in
    // xcb_wait_for_event, which does not send queued requests.
    xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

// "file://" and the path, with every byte outside the unreserved ones and "/" escaped.
std::string FileAddress(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string address = "file://";
    for (const unsigned char byte : path) {
        // The byte is unsigned because isalnum is undefined for negative values, which bytes above
        // 127 could otherwise give. A space, 0x20, splits into 2 and 0 and becomes "%20".
        if (std::isalnum(byte) != 0 || std::strchr("/-._~", byte) != nullptr) {
            address += static_cast<char>(byte);
        } else {
            address += '%';
            address += kHex[byte >> 4];
            address += kHex[byte & 15];
        }
    }
    return address + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: xdnd_drop WINDOW X Y PATH\n";
        return 2;
    }
    // Base 0 accepts the window id in decimal or as 0x hexadecimal.
    const auto target = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const auto x = static_cast<std::uint32_t>(std::atoi(argv[2]));
    const auto y = static_cast<std::uint32_t>(std::atoi(argv[3]));
    const std::string address = FileAddress(argv[4]);

    int screenNumber = 0;
    // Closes the connection on every return below, which also destroys the source window and gives
    // up the selection.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    xcb_connection_t* c = connection.get();
    if (xcb_connection_has_error(c) != 0) {
        std::cerr << "xdnd_drop: no X display\n";
        return 2;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t aware = Atom(c, "XdndAware");
    const xcb_atom_t selection = Atom(c, "XdndSelection");
    const xcb_atom_t enter = Atom(c, "XdndEnter");
    const xcb_atom_t position = Atom(c, "XdndPosition");
    const xcb_atom_t status = Atom(c, "XdndStatus");
    const xcb_atom_t drop = Atom(c, "XdndDrop");
    const xcb_atom_t finished = Atom(c, "XdndFinished");
    const xcb_atom_t copy = Atom(c, "XdndActionCopy");
    const xcb_atom_t uriList = Atom(c, "text/uri-list");

    auto version = Take(xcb_get_property_reply(
        c, xcb_get_property(c, 0, target, aware, XCB_ATOM_ATOM, 0, 1), nullptr));
    // An unset property, or one of another type than ATOM, comes back with no value, so the length
    // is tested before four bytes are copied.
    if (!version || xcb_get_property_value_length(version.get()) < 4) {
        std::cerr << "xdnd_drop: window " << argv[1] << " takes no drops (no XdndAware)\n";
        return 2;
    }
    std::uint32_t targetVersion = 0;
    std::memcpy(&targetVersion, xcb_get_property_value(version.get()), 4);
    // Speaks the lower of the two versions: a target at 3 gets 3, one at 6 gets 5.
    const std::uint32_t used = targetVersion < 5 ? targetVersion : 5;

    const xcb_window_t source = xcb_generate_id(c);
    // Never mapped: it only gives the target an id to reply to and the selection an owner. It
    // needs no event mask, since client messages sent with an empty mask and selection requests
    // reach its creator anyway.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, source, screen->root, -10, -10, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // Owned before the first message, so that the target can ask for the data as soon as it hears
    // of the drag.
    xcb_set_selection_owner(c, source, selection, XCB_CURRENT_TIME);

    // The version sits in the top byte, 5 giving 0x05000000. The low bit stays clear, which says
    // that the types offered are all in the three words that follow.
    Send(c, target, enter, {source, used << 24, uriList, XCB_ATOM_NONE, XCB_ATOM_NONE});
    // Packs the point into one word, so both coordinates must fit 16 bits: 300,200 becomes
    // 0x012C00C8.
    Send(c, target, position, {source, 0, (x << 16) | y, XCB_CURRENT_TIME, copy});
    bool dropped = false;
    while (auto event = Take(xcb_wait_for_event(c))) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event.get());
            // A target may send more than one status; after the first acceptance the others are
            // ignored, so the drop is sent once.
            if (message->type == status && !dropped) {
                if ((message->data.data32[1] & 1) == 0) {
                    std::cout << "refused\n";
                    return 1;
                }
                dropped = true;
                Send(c, target, drop, {source, 0, XCB_CURRENT_TIME, 0, 0});
            } else if (message->type == finished) {
                // The accepted bit exists only from version 5 on; before that, the arrival of the
                // message is all the target reports.
                const bool accepted = used < 5 || (message->data.data32[1] & 1) != 0;
                std::cout << (accepted ? "dropped" : "refused") << "\n";
                return accepted ? 0 : 1;
            }
        } else if (type == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event.get());
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            // None tells the requestor that the conversion is refused, and stays for any other
            // selection or target. A reply goes out either way, so the requestor is not left
            // waiting.
            notify.property = XCB_ATOM_NONE;
            if (request->selection == selection && request->target == uriList) {
                // Older requestors may name no property; the convention is then to use the target
                // atom as the property.
                const xcb_atom_t property =
                    request->property != XCB_ATOM_NONE ? request->property : request->target;
                // Stored before the notify is sent, because the requestor reads the property on
                // receiving it.
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, uriList,
                                    8, static_cast<std::uint32_t>(address.size()), address.data());
                notify.property = property;
            }
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&notify));
            xcb_flush(c);
        }
    }
    std::cerr << "xdnd_drop: the display went away\n";
    return 2;
}
