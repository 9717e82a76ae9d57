// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "system/display/xfce_delivery.h"
#include "tests/desktops/private_session.h"
#include "tests/desktops/scenes.h"

namespace {

// Reads through the command-line tool rather than the delivery's own code, so a mistake shared by
// writing and reading cannot hide.
std::string Query(const std::string& channel, const std::string& property) {
    return RunCommand({"xfconf-query", "-c", channel, "-p", property});
}

// The real xfconf service, started by the private bus on the first call. The desktop has
// written its backgrounds for two monitors, not for every workspace; the window manager has
// three workspaces.
class XfceDesktop : public testing::Test {
  protected:
    // The -n switch creates a property that does not exist yet and needs the type given with -t.
    // The first monitor gets workspace 0 and the second gets 0 and 1, so workspace 2 is known only
    // from the window manager's count of 3.
    void SetUp() override {
        for (const char* property : {"/backdrop/screen0/monitorVirtual-1/workspace0/last-image",
                                     "/backdrop/screen0/monitorVirtual-2/workspace0/last-image",
                                     "/backdrop/screen0/monitorVirtual-2/workspace1/last-image"}) {
            RunCommand({"xfconf-query", "-c", "xfce4-desktop", "-p", property, "-n", "-t", "string",
                        "-s", "/usr/share/backgrounds/xfce/old.png"});
        }
        RunCommand({"xfconf-query", "-c", "xfwm4", "-p", "/general/workspace_count", "-n", "-t",
                    "int", "-s", "3"});
    }

    // Every monitor on every workspace: what `check` expects of its folder of properties.
    template <typename Check>
    void ForEachBackdrop(Check check) {
        for (const char* monitor : {"monitorVirtual-1", "monitorVirtual-2"}) {
            for (int workspace = 0; workspace < 3; ++workspace) {
                SCOPED_TRACE(std::string(monitor) + " workspace " + std::to_string(workspace));
                check(std::string("/backdrop/screen0/") + monitor + "/workspace" +
                      std::to_string(workspace) + "/");
            }
        }
    }
};

TEST_F(XfceDesktop, APatternAloneIsTiledOnEveryMonitorAndWorkspaceOverTheColour) {
    TXfceDelivery delivery;
    delivery.ShowDesktop(PatternScene());
    ForEachBackdrop([](const std::string& folder) {
        ExpectPatternTile(Query("xfce4-desktop", folder + "last-image"));
        EXPECT_EQ(Query("xfce4-desktop", folder + "image-style"), "2");
        // The colour lies under the pattern and is stored as fractions of 255: 0x50 is 80, and 80
        // / 255 gives 0.313725; 0xA0 gives 0.627451 and 0x30 gives 0.188235.
        EXPECT_EQ(Query("xfce4-desktop", folder + "color-style"), "0");
        // 0x50, 0xA0, 0x30 and opaque.
        EXPECT_EQ(Query("xfce4-desktop", folder + "rgba1"),
                  "Value is an array with 4 items:\n\n0.313725\n0.627451\n0.188235\n1.000000");
    });
}

// One picture covers both monitors, so each folder must name a picture with the wallpaper centred
// on each monitor's own part, and the style is 6 instead of the 2 used for tiling.
TEST_F(XfceDesktop, ACentredWallpaperOnTwoMonitorsSpansThemCentredOnEach) {
    TXfceDelivery delivery;
    const TCentredScene centred;
    delivery.ShowDesktop(centred.Scene);
    ForEachBackdrop([](const std::string& folder) {
        ExpectCentredOnEachMonitor(Query("xfce4-desktop", folder + "last-image"));
        EXPECT_EQ(Query("xfce4-desktop", folder + "image-style"), "6");
    });
}

TEST_F(XfceDesktop, DelayInMinutesAndBlinkCycleInMilliseconds) {
    TXfceDelivery delivery;
    delivery.SetScreenSaverTimeout(300);
    EXPECT_EQ(Query("xfce4-screensaver", "/saver/idle-activation/delay"), "5");
    // 90 seconds are one and a half minutes. The expected 2 shows that the delay is not cut down
    // to whole minutes.
    delivery.SetScreenSaverTimeout(90);
    EXPECT_EQ(Query("xfce4-screensaver", "/saver/idle-activation/delay"), "2");
    // The time given is half a cycle, either on or off, while the setting holds the full cycle, so
    // 530 becomes 1060. Setting a time also turns blinking on.
    delivery.SetCursorBlinkTime(530);
    EXPECT_EQ(Query("xsettings", "/Net/CursorBlinkTime"), "1060");
    EXPECT_EQ(Query("xsettings", "/Net/CursorBlink"), "true");
}

TEST(XfceBackdrops, MonitorsAndWorkspacesAreFoundInTheDesktopsOwnProperties) {
    // A path counts as a backdrop only when a workspace part follows the monitor. monitorX is
    // accepted although its workspace has no number; it just adds nothing to the highest one.
    const TXfceBackdrops found = FindXfceBackdrops({
        "/backdrop/screen0/monitorHDMI-1/workspace0/last-image",
        "/backdrop/screen0/monitorHDMI-1/workspace3/image-style",
        "/backdrop/screen0/monitoreDP-1/workspace1/rgba1",
        "/backdrop/single-workspace-mode",
        "/backdrop/screen0/monitorDP-2",                     // no workspace: not a backdrop
        "/backdrop/screen0/monitorX/workspaceZ/last-image",  // a monitor, no number
        "/desktop-icons/style",
    });
    // Each monitor appears once, in order of first appearance: HDMI-1 has two properties but one
    // entry, and sorting by character code would have put monitorX before monitoreDP-1.
    EXPECT_EQ(found.Monitors, (std::vector<std::string>{"/backdrop/screen0/monitorHDMI-1",
                                                        "/backdrop/screen0/monitoreDP-1",
                                                        "/backdrop/screen0/monitorX"}));
    // One number serves for all monitors: HDMI-1 reaches 3 and eDP-1 only 1, and the larger is
    // kept.
    EXPECT_EQ(found.HighestWorkspace, 3);
}

}  // namespace
