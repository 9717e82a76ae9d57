/*
 * Checks how a description of the session is turned into the list of desktops to deliver to, and
 * how each name on that list becomes a delivery object. A table of sessions runs through
 * ChosenDesktops, and the names it can produce are then passed to MakeDesktopDelivery. The two
 * halves meet at x11, which may be chosen but has no delivery object.
 */
#include <gtest/gtest.h>

#include "system/display/delivery_choice.h"

namespace {

struct TChoiceCase {
    const char* What;
    TDesktopEnvironment Environment;
    std::vector<std::string> Chosen;
};

// The fields are filled by position: the override list, the desktop's names, then flags for
// Wayland, a reachable X display and offscreen.
TDesktopEnvironment OnX(const char* desktop) {
    return {"", desktop, false, true, false};
}
// Sets the X flag as well, as under XWayland, which is why x11 can still head the expected list.
TDesktopEnvironment OnWayland(const char* desktop) {
    return {"", desktop, true, true, false};
}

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

TEST(DesktopChoice, EveryChosenNameButTheRootIsADelivery) {
    for (const char* name : {"gnome", "cinnamon", "mate", "xfce", "plasma", "portal"}) {
        const std::unique_ptr<TDesktopDelivery> delivery = MakeDesktopDelivery(name);
        ASSERT_TRUE(delivery) << name;
        EXPECT_EQ(delivery->Name(), name);
        // Each stores what it is given except the portal, whose desktop is unknown.
        EXPECT_EQ(delivery->KeepsSettings(), std::string(name) != "portal") << name;
    }
    // A null result is the answer for x11 and for unknown names, so callers must test the pointer
    // before using it.
    EXPECT_FALSE(MakeDesktopDelivery("x11"));
    EXPECT_FALSE(MakeDesktopDelivery("windows"));
}

}  // namespace
