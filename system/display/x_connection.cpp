// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/x_connection.h"

#include <xcb/randr.h>

#include <cstdlib>
#include <cstring>

#include "system/display/display_report.h"

namespace {

// Opens a connection to the X server and wraps the queries made over it. Open yields an object
// only for a working connection; the screens, atoms, monitors and events are then read through it.
// Queries that need a reply block for a round trip and turn a failed one into an empty result or a
// fallback, after which Usable tells whether the connection itself broke. Events pass through
// PollForEvent, which shares the kept-back queue with WaitForEvent.
std::string DisplayName() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

}  // namespace

std::unique_ptr<TXConnection> TXConnection::Open() {
    const std::string display = DisplayName();
    if (display.empty()) {
        ReportDisplayProblem("no X display: DISPLAY is not set");
        return nullptr;
    }
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
    // xcb_connect returns an object even on failure, and that object must still be disconnected.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        ReportDisplayProblem("cannot open X display " + display +
                             "; the desktop and screen saver are left as they are");
        return nullptr;
    }
    return std::unique_ptr<TXConnection>(new TXConnection(connection, screen));
}

TXConnection::~TXConnection() {
    xcb_disconnect(connection_);
}

// Reads the error state xcb has already recorded and sends nothing, so a break that xcb has not
// yet noticed does not show. Once set, the error stays for the life of the connection.
bool TXConnection::Usable() const {
    if (xcb_connection_has_error(connection_) != 0) {
        ReportDisplayProblem("lost the connection to X display " + DisplayName());
        return false;
    }
    return true;
}

// The pointers lead into the setup data the connection owns: they must not be freed, nor used
// after the connection is closed.
std::vector<xcb_screen_t*> TXConnection::Screens() const {
    std::vector<xcb_screen_t*> screens;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem > 0;
         xcb_screen_next(&it)) {
        screens.push_back(it.data);
    }
    return screens;
}

xcb_screen_t* TXConnection::DefaultScreen() const {
    const std::vector<xcb_screen_t*> screens = Screens();
    if (screens.empty()) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(defaultScreen_);
    // A screen number beyond the list falls back to the first screen: number 1 on a server with
    // one screen gives screen 0.
    return index < screens.size() ? screens[index] : screens.front();
}

// The 0 passed for only-if-exists makes the server create a missing atom, so XCB_ATOM_NONE means
// the request failed. Each call costs a round trip.
xcb_atom_t TXConnection::Atom(const char* name) const {
    const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The server handles a connection's requests in order, so the reply to this small query shows that
// the earlier ones are done.
bool TXConnection::Sync() const {
    const TReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return reply != nullptr;
}

std::vector<TMonitor> ScreenMonitors(const TXConnection& x, const xcb_screen_t& screen) {
    const TMonitor whole{0, 0, screen.width_in_pixels, screen.height_in_pixels};
    xcb_connection_t* connection = x.Get();
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (randr == nullptr || randr->present == 0) {
        return {whole};
    }
    const TReply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        connection, xcb_randr_query_version(connection, 1, 5), nullptr));
    // Monitor lists came with RandR 1.5: a server answering 1.4 gets the whole screen, while 1.5
    // or 2.0 goes on.
    if (!version || (version->major_version == 1 && version->minor_version < 5)) {
        return {whole};
    }
    // The final 1 asks for active monitors only.
    const TReply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, screen.root, 1), nullptr));
    std::vector<TMonitor> monitors;
    if (reply) {
        for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem > 0;
             xcb_randr_monitor_info_next(&it)) {
            if (it.data->width > 0 && it.data->height > 0) {
                monitors.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
            }
        }
    }
    // Reached after a failed reply as well as an empty list, so callers always get at least one
    // monitor.
    if (monitors.empty()) {
        monitors.push_back(whole);
    }
    return monitors;
}

std::string XErrorText(const xcb_generic_error_t& error) {
    // Indexed by the core protocol's error codes, so the order matters. Code 2 gives "BadValue";
    // codes from 18 up, such as those of extensions, give "error 18" and so on.
    static const char* const kNames[] = {
        "Success",   "BadRequest", "BadValue",         "BadWindow",   "BadPixmap",
        "BadAtom",   "BadCursor",  "BadFont",          "BadMatch",    "BadDrawable",
        "BadAccess", "BadAlloc",   "BadColormap",      "BadGContext", "BadIDChoice",
        "BadName",   "BadLength",  "BadImplementation"};
    const std::string name = error.error_code < std::size(kNames)
                                 ? kNames[error.error_code]
                                 : "error " + std::to_string(error.error_code);
    return name + " (request " + std::to_string(error.major_code) + ")";
}

// Never blocks. Kept-back events came in earlier, so handing them out first preserves the order of
// arrival. A null result means either that nothing waits or that the connection broke.
TReply<xcb_generic_event_t> TXConnection::PollForEvent() const {
    if (!keptBack_.empty()) {
        TReply<xcb_generic_event_t> event = std::move(keptBack_.front());
        keptBack_.pop_front();
        return event;
    }
    return TReply<xcb_generic_event_t>{xcb_poll_for_event(connection_)};
}

// Empties the event queue, kept-back events included, and frees what is not an error too. Calling
// Sync first ensures that errors for earlier requests have arrived.
void ReportXErrors(const TXConnection& x) {
    while (const TReply<xcb_generic_event_t> event = x.PollForEvent()) {
        // Response type 0 marks an error among the events, which makes the cast below valid.
        if (event->response_type == 0) {
            ReportDisplayProblem(
                "the X server refused a request: " +
                XErrorText(*reinterpret_cast<const xcb_generic_error_t*>(event.get())));
        }
    }
}
