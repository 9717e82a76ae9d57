// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/shown_desktop.h"

#include <sys/stat.h>

#include <cstring>
#include <initializer_list>
#include <string_view>

namespace {

// Turns a desktop scene and its deliveries into one comparable text and keeps such a text in a
// property of the X root window. ShownDesktopText builds it without touching X; NoteShownDesktop
// writes it and NotedShownDesktop reads it back, so that a fresh text can be compared with the
// noted one. Writer and reader must agree on the property's name, its STRING type and its format
// of 8 bits.
constexpr const char* kShownDesktopProperty = "_BACKDROP_DESKTOP_SHOWN";

// Device, inode, size and modification time follow the path, so a picture rewritten or replaced
// under the same name gives another text. When stat fails the path stands alone, and the text
// changes once the file appears.
std::string PictureFileText(const std::string& path) {
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) {
        return path;
    }
    return path + " " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + " " +
           std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
}

}  // namespace

std::string ShownDesktopText(const TDesktopScene& scene,
                             const std::vector<std::unique_ptr<TDesktopDelivery>>& deliveries) {
    const TDesktopDescription& description = scene.Description;
    std::string text;
    // The views may point into temporary strings, which live until the call ends; their characters
    // are copied before that.
    const auto add = [&text](std::initializer_list<std::string_view> parts) {
        for (const std::string_view part : parts) {
            text += part;
        }
    };
    add({"colour ", std::to_string(description.Background), "\npattern "});
    if (description.Pattern) {
        for (const std::uint8_t cell : *description.Pattern) {
            text += cell != 0 ? '1' : '0';
        }
    }
    add({"\nwallpaper ", description.WallpaperName, "\nfile ",
         PictureFileText(description.WallpaperPath), "\ntiled ", description.Tiled ? "1" : "0",
         "\nscreen ", std::to_string(scene.ScreenWidth), "x", std::to_string(scene.ScreenHeight),
         "\nmonitors"});
    for (const TMonitor& monitor : scene.Monitors) {
        // A 1280x1024 monitor at 1920,0 adds " 1920,0,1280x1024". The order counts: the same
        // monitors listed differently give another text.
        add({" ", std::to_string(monitor.X), ",", std::to_string(monitor.Y), ",",
             std::to_string(monitor.Width), "x", std::to_string(monitor.Height)});
    }
    text += "\ndeliveries";
    for (const auto& delivery : deliveries) {
        add({" ", delivery->Name()});
    }
    return text;
}

std::string NotedShownDesktop(const TXConnection& x) {
    const xcb_screen_t* screen = x.DefaultScreen();
    const xcb_atom_t property = x.Atom(kShownDesktopProperty);
    if (screen == nullptr || property == XCB_ATOM_NONE) {
        return {};
    }
    xcb_connection_t* connection = x.Get();
    // A description's text is a few hundred bytes; 64 KiB is far beyond any.
    const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, property, XCB_ATOM_STRING, 0, 16384),
        nullptr));
    // A missing property still gets a reply, with type None, so the type check covers that case
    // too.
    if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

void NoteShownDesktop(const TXConnection& x, const std::string& text) {
    const xcb_screen_t* screen = x.DefaultScreen();
    const xcb_atom_t property = x.Atom(kShownDesktopProperty);
    if (screen == nullptr || property == XCB_ATOM_NONE) {
        return;
    }
    xcb_change_property(x.Get(), XCB_PROP_MODE_REPLACE, screen->root, property, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(text.size()), text.data());
    x.Sync();
}
