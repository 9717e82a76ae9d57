// SPDX-License-Identifier: GPL-3.0-or-later
// Reads back what the X server holds for the root window of the default screen, for the
// end-to-end tests:
//   x_root_probe pixels [--pixmap] X Y [X Y ...]  one RRGGBB per point, from the root window or
//                                                 from the pixmap _XROOTPMAP_ID names
//   x_root_probe properties                       _XROOTPMAP_ID and ESETROOT_PMAP_ID (0 if unset)
//   x_root_probe pixmaps                          pixmaps and their bytes over all clients (XRes)
//   x_root_probe leave-pixmap [--root-only]       as another root setter: a grey pixmap kept after
//                                                 exit, named by both properties (or only by
//                                                 _XROOTPMAP_ID, as a setter that keeps none)
//   x_root_probe hold-pixmap                      as a desktop program: a grey pixmap named by
//                                                 both properties, the connection kept open;
//                                                 prints "holding", then "connected" for each
//                                                 line read, "gone" (status 3) once ended
//   x_root_probe wait-active WINDOW               returns once the window manager names WINDOW
//                                                 (a number) the active window
//   x_root_probe changes PROPERTY [PROPERTY ...]  "ready" once it watches the root's PROPERTYs,
//                                                 then a line "changed" for each change of one
//                                                 (with two or more: "changed PROPERTY"), in
//                                                 the order the server made them
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/x_reply.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "x_root_probe: %s\n", message.c_str());
    std::exit(2);
}

std::uint32_t PixmapProperty(xcb_connection_t* c, xcb_window_t root, const char* name) {
    const xcb_atom_t atom = InternAtom(c, name, /*onlyIfExists=*/true);
    if (atom == 0) {
        return 0;
    }
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom, XCB_ATOM_PIXMAP, 0, 1), nullptr));
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) {
        return 0;
    }
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), 4);
    return value;
}

// A 32-bit, least significant byte first, 8 bits a channel image is what the tests' Xvfb gives.
void Pixels(xcb_connection_t* c, xcb_window_t root, int argc, char** argv) {
    int first = 2;
    xcb_drawable_t drawable = root;
    if (argc > 2 && std::strcmp(argv[2], "--pixmap") == 0) {
        drawable = PixmapProperty(c, root, "_XROOTPMAP_ID");
        if (drawable == 0) {
            Fail("_XROOTPMAP_ID is not set");
        }
        first = 3;
    }
    for (int i = first; i + 1 < argc; i += 2) {
        const auto x = static_cast<std::int16_t>(std::atoi(argv[i]));
        const auto y = static_cast<std::int16_t>(std::atoi(argv[i + 1]));
        xcb_generic_error_t* error = nullptr;
        const Reply<xcb_get_image_reply_t> image(xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, x, y, 1, 1, ~0u), &error));
        if (!image || xcb_get_image_data_length(image.get()) < 4) {
            std::free(error);
            Fail("cannot read the pixel at " + std::to_string(x) + "," + std::to_string(y));
        }
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, xcb_get_image_data(image.get()), 4);
        std::printf("%06X\n", pixel & 0xFFFFFF);
    }
}

void Pixmaps(xcb_connection_t* c) {
    const Reply<xcb_res_query_clients_reply_t> clients(
        xcb_res_query_clients_reply(c, xcb_res_query_clients(c), nullptr));
    if (!clients) {
        Fail("the X server has no XRes extension");
    }
    const xcb_atom_t pixmapAtom = InternAtom(c, "PIXMAP", /*onlyIfExists=*/true);
    std::uint64_t count = 0;
    std::uint64_t bytes = 0;
    for (auto it = xcb_res_query_clients_clients_iterator(clients.get()); it.rem > 0;
         xcb_res_client_next(&it)) {
        const std::uint32_t base = it.data->resource_base;
        const Reply<xcb_res_query_client_resources_reply_t> resources(
            xcb_res_query_client_resources_reply(c, xcb_res_query_client_resources(c, base),
                                                 nullptr));
        if (resources) {
            for (auto r = xcb_res_query_client_resources_types_iterator(resources.get()); r.rem > 0;
                 xcb_res_type_next(&r)) {
                if (r.data->resource_type == pixmapAtom) {
                    count += r.data->count;
                }
            }
        }
        const Reply<xcb_res_query_client_pixmap_bytes_reply_t> used(
            xcb_res_query_client_pixmap_bytes_reply(c, xcb_res_query_client_pixmap_bytes(c, base),
                                                    nullptr));
        if (used) {
            bytes += used->bytes;
        }
    }
    std::printf("%llu %llu\n", static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(bytes));
}

void ShowGreyPixmap(xcb_connection_t* c, const xcb_screen_t& screen, bool rootOnly) {
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, screen.root_depth, pixmap, screen.root, 16, 16);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    const std::uint32_t grey[] = {0x808080};
    xcb_create_gc(c, gc, pixmap, XCB_GC_FOREGROUND, grey);
    const xcb_rectangle_t all{0, 0, 16, 16};
    xcb_poly_fill_rectangle(c, pixmap, gc, 1, &all);
    xcb_free_gc(c, gc);
    for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"}) {
        if (rootOnly && std::strcmp(name, "ESETROOT_PMAP_ID") == 0) {
            continue;
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, screen.root, Atom(c, name), XCB_ATOM_PIXMAP,
                            32, 1, &pixmap);
    }
}

bool RoundTrip(xcb_connection_t* c) {
    const Reply<xcb_get_input_focus_reply_t> done(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return done != nullptr;
}

void LeavePixmap(xcb_connection_t* c, const xcb_screen_t& screen, bool rootOnly) {
    ShowGreyPixmap(c, screen, rootOnly);
    xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    if (!RoundTrip(c)) {
        Fail("the pixmap was not left");
    }
}

// A round trip per line read tells whether the server still serves this client.
void HoldPixmap(xcb_connection_t* c, const xcb_screen_t& screen) {
    ShowGreyPixmap(c, screen, false);
    if (!RoundTrip(c)) {
        Fail("the pixmap was not shown");
    }
    std::printf("holding\n");
    std::fflush(stdout);
    for (int ch = std::getchar(); ch != EOF; ch = std::getchar()) {
        if (ch != '\n') {
            continue;
        }
        if (!RoundTrip(c)) {
            std::printf("gone\n");
            std::fflush(stdout);
            std::exit(3);
        }
        std::printf("connected\n");
        std::fflush(stdout);
    }
}

// Waits for the next change of one of the properties on the root; WatchRoot must have come
// first. Gives the index of the property changed.
std::size_t WaitForChange(xcb_connection_t* c, const std::vector<xcb_atom_t>& properties) {
    for (;;) {
        const Reply<xcb_generic_event_t> event(xcb_wait_for_event(c));
        if (!event) {
            Fail("the display went away");
        }
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
            continue;
        }
        const xcb_atom_t atom =
            reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->atom;
        for (std::size_t i = 0; i < properties.size(); ++i) {
            if (properties[i] == atom) {
                return i;
            }
        }
    }
}

void WatchRoot(xcb_connection_t* c, xcb_window_t root) {
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
}

// The root's changes are asked for before the first reading, so that no change between the
// reading and the wait is missed.
void WaitActive(xcb_connection_t* c, xcb_window_t root, const char* window) {
    const auto wanted = static_cast<xcb_window_t>(std::strtoul(window, nullptr, 0));
    const xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW");
    WatchRoot(c, root);
    for (;;) {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (!reply) {
            Fail("the display went away");
        }
        xcb_window_t shown = 0;
        if (xcb_get_property_value_length(reply.get()) == 4) {
            std::memcpy(&shown, xcb_get_property_value(reply.get()), 4);
        }
        if (shown == wanted) {
            return;
        }
        WaitForChange(c, {active});
    }
}

// "ready" is printed once the server has the watch, so a change made after it is seen.
void Changes(xcb_connection_t* c, xcb_window_t root, int argc, char** argv) {
    std::vector<xcb_atom_t> properties;
    for (int i = 2; i < argc; ++i) {
        properties.push_back(Atom(c, argv[i]));
    }
    WatchRoot(c, root);
    const Reply<xcb_get_input_focus_reply_t> watched(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (!watched) {
        Fail("the display went away");
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        const std::size_t changed = WaitForChange(c, properties);
        if (properties.size() > 1) {
            std::printf("changed %s\n", argv[2 + changed]);
        } else {
            std::printf("changed\n");
        }
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Fail(
            "usage: x_root_probe pixels [--pixmap] X Y ... | properties | pixmaps | "
            "leave-pixmap [--root-only] | hold-pixmap | wait-active WINDOW | changes PROPERTY...");
    }
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c) != 0) {
        Fail("cannot open the display");
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    const xcb_window_t root = it.data->root;
    const std::string command = argv[1];
    if (command == "pixels") {
        Pixels(c, root, argc, argv);
    } else if (command == "properties") {
        std::printf("%u %u\n", PixmapProperty(c, root, "_XROOTPMAP_ID"),
                    PixmapProperty(c, root, "ESETROOT_PMAP_ID"));
    } else if (command == "pixmaps") {
        Pixmaps(c);
    } else if (command == "leave-pixmap") {
        LeavePixmap(c, *it.data, argc > 2 && std::strcmp(argv[2], "--root-only") == 0);
    } else if (command == "hold-pixmap") {
        HoldPixmap(c, *it.data);
    } else if (command == "wait-active" && argc > 2) {
        WaitActive(c, root, argv[2]);
    } else if (command == "changes" && argc > 2) {
        Changes(c, root, argc, argv);
    } else {
        Fail("unknown command " + command);
    }
    xcb_disconnect(c);
    return 0;
}
