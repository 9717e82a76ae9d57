// SPDX-License-Identifier: GPL-3.0-or-later
// What the end-to-end tests of backdrop-session read back from the X server:
//   session_probe blink-time [VALUE]  Net/CursorBlinkTime served over XSETTINGS ("none" without
//                                     a manager); with VALUE, waits until it is served (and for
//                                     a manager to come)
//   session_probe saver               the server's saver: "on" or "off", and whether it shows a
//                                     client's window ("external") or its own blank
//   session_probe saver-wait STATE    waits until the saver is as STATE says ("on own", "off")
//   session_probe resources           the server's resources of every client, by kind
//   session_probe hold-xsettings      owns the screen's XSETTINGS selection, as another manager,
//                                     prints "holding" and keeps it until its input ends
//   session_probe root-changes        "ready", then a line with the pixmap for every change of
//                                     the root's _XROOTPMAP_ID, until the display goes
#include <xcb/res.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "system/session/xsettings_encoding.h"
#include "tests/support/x_reply.h"

namespace {

std::string AtomName(xcb_connection_t* c, xcb_atom_t atom) {
    auto reply = Take(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!reply) {
        return "?";
    }
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

std::optional<int> BlinkTime(xcb_connection_t* c, xcb_window_t owner, xcb_atom_t property) {
    auto reply = Take(xcb_get_property_reply(
        c, xcb_get_property(c, 0, owner, property, property, 0, 1 << 16), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(xcb_get_property_value(reply.get()));
    const std::vector<std::uint8_t> data(bytes, bytes + xcb_get_property_value_length(reply.get()));
    std::uint32_t serial = 0;
    std::vector<TIntegerSetting> settings;
    if (!DecodeIntegerSettings(data, serial, settings)) {
        return std::nullopt;
    }
    for (const TIntegerSetting& setting : settings) {
        if (setting.Name == "Net/CursorBlinkTime") {
            return setting.Value;
        }
    }
    return std::nullopt;
}

// The settings manager's window; with `wait`, none is waited for until one announces itself
// (a MANAGER message on the root).
xcb_window_t SettingsOwner(xcb_connection_t* c, xcb_window_t root, bool wait) {
    const xcb_atom_t selection = Atom(c, "_XSETTINGS_S0");
    if (wait) {
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    }
    const xcb_atom_t manager = wait ? Atom(c, "MANAGER") : xcb_atom_t{XCB_ATOM_NONE};
    for (;;) {
        auto owner =
            Take(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
        if (!wait || (owner && owner->owner != XCB_WINDOW_NONE)) {
            return owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
        }
        for (;;) {
            auto event = Take(xcb_wait_for_event(c));
            if (!event) {
                return XCB_WINDOW_NONE;
            }
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event.get());
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE && message->type == manager &&
                message->data.data32[1] == selection) {
                break;
            }
        }
    }
}

int ProbeBlinkTime(xcb_connection_t* c, xcb_window_t root, const char* wanted) {
    const xcb_window_t ownerWindow = SettingsOwner(c, root, wanted != nullptr);
    if (ownerWindow == XCB_WINDOW_NONE) {
        std::cout << "none\n";
        return wanted == nullptr ? 0 : 1;
    }
    const xcb_atom_t property = Atom(c, "_XSETTINGS_SETTINGS");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, ownerWindow, XCB_CW_EVENT_MASK, &mask);
    for (;;) {
        const std::optional<int> time = BlinkTime(c, ownerWindow, property);
        if (wanted == nullptr || (time && std::to_string(*time) == wanted)) {
            std::cout << (time ? std::to_string(*time) : "unreadable") << "\n";
            return time ? 0 : 1;
        }
        // Each new value comes as a change of the property.
        auto event = Take(xcb_wait_for_event(c));
        if (!event) {
            return 1;
        }
    }
}

// "on external", "off own", ...; empty when the server does not say.
std::string SaverState(xcb_connection_t* c, xcb_window_t root) {
    auto info =
        Take(xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, root), nullptr));
    if (!info) {
        return {};
    }
    return std::string(info->state == XCB_SCREENSAVER_STATE_ON ? "on" : "off") + " " +
           (info->kind == XCB_SCREENSAVER_KIND_EXTERNAL ? "external" : "own");
}

int ProbeSaver(xcb_connection_t* c, xcb_window_t root) {
    const std::string state = SaverState(c, root);
    if (state.empty()) {
        return 1;
    }
    std::cout << state << "\n";
    return 0;
}

// Watches the saver's notices first, then reads its state after each, so no change is missed.
int WaitForSaver(xcb_connection_t* c, xcb_window_t root, const std::string& wanted) {
    xcb_screensaver_select_input(c, root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    xcb_flush(c);
    for (;;) {
        const std::string state = SaverState(c, root);
        if (state.empty()) {
            return 1;
        }
        // "on" or "off" alone leaves the kind open: the server tells no one when a client sets
        // or clears the saver's attributes, so a kind cannot be waited for, only read.
        if (state == wanted || state.rfind(wanted + " ", 0) == 0) {
            std::cout << state << "\n";
            return 0;
        }
        if (!Take(xcb_wait_for_event(c))) {
            return 1;
        }
    }
}

int ProbeResources(xcb_connection_t* c) {
    auto clients = Take(xcb_res_query_clients_reply(c, xcb_res_query_clients(c), nullptr));
    if (!clients) {
        return 1;
    }
    std::map<std::string, std::uint64_t> totals;
    for (auto it = xcb_res_query_clients_clients_iterator(clients.get()); it.rem > 0;
         xcb_res_client_next(&it)) {
        auto resources = Take(xcb_res_query_client_resources_reply(
            c, xcb_res_query_client_resources(c, it.data->resource_base), nullptr));
        if (!resources) {
            continue;
        }
        for (auto type = xcb_res_query_client_resources_types_iterator(resources.get());
             type.rem > 0; xcb_res_type_next(&type)) {
            totals[AtomName(c, type.data->resource_type)] += type.data->count;
        }
    }
    for (const auto& [kind, count] : totals) {
        std::cout << kind << " " << count << "\n";
    }
    return 0;
}

int ProbeRootChanges(xcb_connection_t* c, xcb_window_t root) {
    // Made here if need be, so that it can be watched before anyone has set it.
    const xcb_atom_t property = Atom(c, "_XROOTPMAP_ID");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    auto sync = Take(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    std::cout << "ready" << std::endl;
    while (auto event = Take(xcb_wait_for_event(c))) {
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            continue;
        }
        const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (notice->atom != property) {
            continue;
        }
        auto reply = Take(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, property, XCB_ATOM_PIXMAP, 0, 1), nullptr));
        std::uint32_t pixmap = 0;
        if (reply && xcb_get_property_value_length(reply.get()) == 4) {
            std::memcpy(&pixmap, xcb_get_property_value(reply.get()), 4);
        }
        std::cout << "painted " << pixmap << std::endl;
    }
    return 0;
}

int HoldXSettings(xcb_connection_t* c, const xcb_screen_t& screen) {
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen.root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c, window, Atom(c, "_XSETTINGS_S0"), XCB_CURRENT_TIME);
    auto owner = Take(xcb_get_selection_owner_reply(
        c, xcb_get_selection_owner(c, Atom(c, "_XSETTINGS_S0")), nullptr));
    if (!owner || owner->owner != window) {
        return 1;
    }
    std::cout << "holding" << std::endl;
    while (std::cin.get() != EOF) {
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: session_probe blink-time [VALUE] | saver | resources | hold-xsettings "
                     "| root-changes\n";
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c) != 0) {
        std::cerr << "session_probe: no X display\n";
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const std::string command = argv[1];
    int status = 2;
    if (command == "blink-time") {
        status = ProbeBlinkTime(c, screen->root, argc > 2 ? argv[2] : nullptr);
    } else if (command == "saver") {
        status = ProbeSaver(c, screen->root);
    } else if (command == "saver-wait" && argc > 2) {
        status = WaitForSaver(c, screen->root, argv[2]);
    } else if (command == "resources") {
        status = ProbeResources(c);
    } else if (command == "hold-xsettings") {
        status = HoldXSettings(c, *screen);
    } else if (command == "root-changes") {
        status = ProbeRootChanges(c, screen->root);
    }
    xcb_disconnect(c);
    return status;
}
