// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>

#include "system/display/delivery_choice.h"

namespace {

// Checks how the desktops to deliver to are chosen: first from a TDesktopEnvironment filled in by
// hand, then how the process's variables decide whether the session is Wayland, and last which
// chosen names MakeDesktopDelivery turns into a delivery. The first step reads no variables, so
// its table can describe sessions the test machine does not run.
struct TChoiceCase {
    const char* What;
    TDesktopEnvironment Environment;
    std::vector<std::string> Chosen;
};

// The fields in order: the override, the desktop's names, Wayland, an X server within reach,
// offscreen.
TDesktopEnvironment OnX(const char* desktop) {
    return {"", desktop, false, true, false};
}
TDesktopEnvironment OnWayland(const char* desktop) {
    return {"", desktop, true, true, false};
}

// Desktop names are split at colons and tried from the left: ubuntu is unknown, so GNOME counts.
// The override is split at commas, and "gnome, XFCE,gnome" loses its blanks, its capitals and the
// repeated name; x11 is not added to it. An override of " , " holds no name, so the environment
// decides.
const TChoiceCase kChoices[] = {
    {"a plain window manager", OnX(""), {"x11"}},
    {"GNOME", OnX("GNOME"), {"x11", "gnome"}},
    {"the first name known counts", OnX("ubuntu:GNOME"), {"x11", "gnome"}},
    {"Budgie keeps GNOME's background", OnX("Budgie:GNOME"), {"x11", "gnome"}},
    {"Unity", OnX("Unity"), {"x11", "gnome"}},
    {"Cinnamon", OnX("X-Cinnamon"), {"x11", "cinnamon"}},
    {"MATE", OnX("MATE"), {"x11", "mate"}},
    {"Xfce", OnX("XFCE"), {"x11", "xfce"}},
    {"Plasma", OnX("KDE"), {"x11", "plasma"}},
    {"GNOME on Wayland with XWayland", OnWayland("GNOME"), {"x11", "gnome"}},
    {"another Wayland desktop", OnWayland("sway"), {"x11", "portal"}},
    {"Wayland without XWayland", {"", "Hyprland", true, false, false}, {"portal"}},
    {"the override wins", {"gnome, XFCE,gnome", "KDE", true, true, false}, {"gnome", "xfce"}},
    {"offscreen reaches nothing of itself", {"", "GNOME", false, false, true}, {}},
    {"offscreen reaches what the override names",
     {"plasma", "GNOME", false, false, true},
     {"plasma"}},
    {"an empty override is none", {" , ", "MATE", false, true, false}, {"x11", "mate"}},
};

TEST(DesktopChoice, TheDesktopsComeFromTheEnvironment) {
    for (const TChoiceCase& choice : kChoices) {
        EXPECT_EQ(ChosenDesktops(choice.Environment), choice.Chosen) << choice.What;
    }
}

// The session's type and the compositor's socket name a Wayland session even for a program whose
// toolkit runs through XWayland.
TEST(DesktopChoice, AWaylandSessionIsOneWhateverTheToolkitRunsOn) {
    struct Case {
        const char* what;
        const char* sessionType;
        const char* waylandDisplay;
        const char* platform;
        bool wayland;
    };
    const Case cases[] = {
        {"Qt through XWayland in a Wayland session", "wayland", nullptr, "xcb", true},
        {"Qt through XWayland beside a compositor's socket", nullptr, "wayland-1", "xcb", true},
        {"the session program, no toolkit", "wayland", nullptr, "", true},
        {"Qt on Wayland itself", nullptr, nullptr, "wayland", true},
        {"an X session", "x11", nullptr, "xcb", false},
        {"an empty socket name is none", "tty", "", "xcb", false},
    };
    // Null means unset, which is not the same as empty, and setenv must not be given a null
    // pointer.
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    // Both variables are set or removed in every round, so no case inherits a value from the one
    // before.
    for (const Case& c : cases) {
        set("XDG_SESSION_TYPE", c.sessionType);
        set("WAYLAND_DISPLAY", c.waylandDisplay);
        EXPECT_EQ(DesktopEnvironmentOf({c.platform, {}}).Wayland, c.wayland) << c.what;
    }
    unsetenv("XDG_SESSION_TYPE");
    unsetenv("WAYLAND_DISPLAY");
}

TEST(DesktopChoice, EveryChosenNameButTheRootIsADelivery) {
    for (const char* name : {"gnome", "cinnamon", "mate", "xfce", "plasma", "portal"}) {
        const std::unique_ptr<TDesktopDelivery> delivery = MakeDesktopDelivery(name);
        ASSERT_TRUE(delivery) << name;
        EXPECT_EQ(delivery->Name(), name);
        // Each stores what it is given except the portal, whose desktop is unknown.
        EXPECT_EQ(delivery->KeepsSettings(), std::string(name) != "portal") << name;
    }
    // The root window is a valid choice without a delivery of its own here, so it gives null just
    // as an unknown name does.
    EXPECT_FALSE(MakeDesktopDelivery("x11"));
    EXPECT_FALSE(MakeDesktopDelivery("windows"));
}

}  // namespace
