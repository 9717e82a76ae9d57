// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/delivery_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "system/display/deferred_delivery.h"
#include "system/display/display_report.h"
#include "system/display/x_root_delivery.h"

namespace {

// ChooseDeliveries handles this name itself before it asks MakeDesktopDelivery, because the X root
// delivery needs an open connection, which a name alone cannot supply.
constexpr const char* kXRoot = "x11";

std::string Lowered(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char holding a non-ASCII byte may have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Parts come back in lower case, without surrounding blanks, and empty ones are dropped: " GNOME,
// ,x11" split at commas gives "gnome" and "x11". The comparisons further down rely on that lower
// case.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Without a further separator, find returns npos and min turns it into the text's size.
        // The next start is then size + 1, which ends the loop.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        std::string part = text.substr(start, end - start);
        part.erase(0, part.find_first_not_of(" \t"));
        // For a part of blanks only, the line before has already emptied it. find_last_not_of then
        // returns npos, which wraps to 0 when 1 is added, so this erase is harmless.
        part.erase(part.find_last_not_of(" \t") + 1);
        if (!part.empty()) {
            parts.push_back(Lowered(part));
        }
        start = end + 1;
    }
    return parts;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Desktops of the GSettings family that keep their background in GNOME's own schema.
constexpr const char* kGnomeFamily[] = {"gnome", "gnome-classic", "gnome-flashback", "budgie",
                                        "unity", "ubuntu",        "pantheon"};

// Expects a lower-case entry. An empty result means the entry is unknown, and ChosenDesktops goes
// on to the next one.
std::string DesktopOfName(const std::string& entry) {
    if (std::find(std::begin(kGnomeFamily), std::end(kGnomeFamily), entry) !=
        std::end(kGnomeFamily)) {
        return "gnome";
    }
    if (entry == "x-cinnamon" || entry == "cinnamon") {
        return "cinnamon";
    }
    if (entry == "mate" || entry == "xfce" || entry == "kde" || entry == "plasma") {
        return entry == "kde" ? "plasma" : entry;
    }
    return {};
}

// The desktops the desktop services deliver to, as BACKDROP_DESKTOP names them.
struct TServiceDesktop {
    const char* Name;
    const char* Title;
    bool KeepsSettings;
};
constexpr TServiceDesktop kServiceDesktops[] = {
    {"gnome", "GNOME", true},   {"cinnamon", "Cinnamon", true},
    {"mate", "MATE", true},     {"xfce", "Xfce", true},
    {"plasma", "Plasma", true}, {"portal", "The desktop portal", false},
};

}  // namespace

bool RunsOnXDisplay(const TDisplayStart& start) {
    // A named platform settles the answer alone: "wayland" gives false even when XWayland has set
    // DISPLAY.
    if (!start.Platform.empty()) {
        return start.Platform == "xcb";
    }
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

TDesktopEnvironment DesktopEnvironmentOf(const TDisplayStart& start) {
    TDesktopEnvironment environment;
    environment.Override = Environment("BACKDROP_DESKTOP");
    environment.CurrentDesktop = Environment("XDG_CURRENT_DESKTOP");
    // A Wayland session stays one when the toolkit runs through XWayland: its desktop is drawn
    // by the compositor, not by XWayland's root.
    environment.Wayland = start.Platform == "wayland" ||
                          Environment("XDG_SESSION_TYPE") == "wayland" ||
                          !Environment("WAYLAND_DISPLAY").empty();
    environment.XDisplay = RunsOnXDisplay(start);
    environment.Offscreen = start.Platform == "offscreen" || start.Platform == "minimal";
    return environment;
}

// The sources are tried in a fixed order: the override, then the offscreen check, then detection.
// On an X display with "ubuntu:GNOME" the result is "x11" followed by "gnome".
std::vector<std::string> ChosenDesktops(const TDesktopEnvironment& environment) {
    // The test is made on the split parts, so an override of only commas and blanks counts as not
    // set.
    if (!Split(environment.Override, ',').empty()) {
        std::vector<std::string> chosen;
        for (const std::string& name : Split(environment.Override, ',')) {
            // A name given twice is kept at its first place only, so that no desktop gets two
            // deliveries. Override names skip DesktopOfName, so they must be spelt as in
            // kServiceDesktops.
            if (std::find(chosen.begin(), chosen.end(), name) == chosen.end()) {
                chosen.push_back(name);
            }
        }
        return chosen;
    }
    std::vector<std::string> chosen;
    if (environment.Offscreen) {
        return chosen;
    }
    if (environment.XDisplay) {
        chosen.push_back(kXRoot);
    }
    // The first entry this program knows: "ubuntu:GNOME" is GNOME.
    for (const std::string& entry : Split(environment.CurrentDesktop, ':')) {
        if (const std::string desktop = DesktopOfName(entry); !desktop.empty()) {
            chosen.push_back(desktop);
            // Returning here makes the portal a fallback, reached only when no entry was
            // recognised.
            return chosen;
        }
    }
    if (environment.Wayland) {
        chosen.push_back("portal");
    }
    return chosen;
}

std::unique_ptr<TDesktopDelivery> MakeDesktopDelivery(const std::string& name) {
    for (const TServiceDesktop& desktop : kServiceDesktops) {
        if (name == desktop.Name) {
            return std::make_unique<TDeferredDelivery>(desktop.Name, desktop.Title,
                                                       desktop.KeepsSettings);
        }
    }
    return nullptr;
}

TDeliveryChoice ChooseDeliveries(const TDisplayStart& start) {
    TDeliveryChoice choice;
    for (const std::string& name : ChosenDesktops(DesktopEnvironmentOf(start))) {
        if (name == kXRoot) {
            // The X root also for an override on another platform, when a display opens.
            choice.X = TXConnection::Open();
            // When no connection opens, "x11" is passed over here without a report. Otherwise the
            // choice and the delivery share ownership of the connection.
            if (choice.X) {
                choice.Deliveries.push_back(std::make_unique<TXRootDelivery>(choice.X));
            }
        } else if (std::unique_ptr<TDesktopDelivery> delivery = MakeDesktopDelivery(name)) {
            choice.Deliveries.push_back(std::move(delivery));
        } else {
            // Only an override can lead here: every name that detection produces is either "x11"
            // or a row of kServiceDesktops.
            ReportDisplayProblem("BACKDROP_DESKTOP names no desktop this program knows: " + name);
        }
    }
    return choice;
}
