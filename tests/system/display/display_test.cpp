// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/display.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "system/display/delivery_choice.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// DISPLAY as a test needs it, put back afterwards.
class DisplayVariable {
  public:
    explicit DisplayVariable(const char* value) {
        if (const char* old = std::getenv("DISPLAY")) {
            // Copied, since the pointer from getenv may no longer hold the old text once setenv or
            // unsetenv runs.
            old_ = old;
            had_ = true;
        }
        if (value != nullptr) {
            setenv("DISPLAY", value, 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    ~DisplayVariable() {
        if (had_) {
            setenv("DISPLAY", old_.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }

  private:
    std::string old_;
    // Tells a variable that was unset from one that was set but empty, which old_ alone cannot.
    bool had_ = false;
};

// A display that no server listens on: a socket path that does not exist.
constexpr const char* kNoServer = "unix:/nonexistent/x-socket:0";

TEST(DeliveryChoice, OnlyAnXDisplayGetsTheRootDelivery) {
    const DisplayVariable display(kNoServer);
    EXPECT_TRUE(RunsOnXDisplay({"xcb", {}}));
    EXPECT_TRUE(RunsOnXDisplay({"", {}})) << "no Qt, DISPLAY set";
    EXPECT_FALSE(RunsOnXDisplay({"offscreen", {}}));
    EXPECT_FALSE(RunsOnXDisplay({"wayland", {}}));
    // Covers the first variable for the last check; destruction runs in reverse, so this one puts
    // kNoServer back before display puts back the original.
    const DisplayVariable none(nullptr);
    EXPECT_FALSE(RunsOnXDisplay({"", {}}));
}

TEST(DeliveryChoice, AnXDisplayThatCannotBeReachedIsReportedOnceAndGetsNothing) {
    const DisplayVariable display(kNoServer);
    testing::internal::CaptureStderr();
    const TDeliveryChoice first = ChooseDeliveries({"xcb", {}});
    const TDeliveryChoice second = ChooseDeliveries({"xcb", {}});
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first.X);
    EXPECT_TRUE(first.Deliveries.empty());
    EXPECT_TRUE(second.Deliveries.empty());
    EXPECT_NE(report.find("cannot open X display"), std::string::npos) << report;
    // Two choices, one newline: the second attempt stays silent.
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
}

// One program's life: before the start nothing follows win.ini; after it the desktop colour does,
// at the start and at every painting, and the painting without a display fails nowhere.
TEST(Display, TheDesktopColourFollowsWinIniOnceStarted) {
    TempWindowsDir dir;
    const DisplayVariable display(kNoServer);
    // Kept for the last line, as the system colours outlive this test.
    const TColor before = GetSysColor(COLOR_BACKGROUND);
    dir.Write("win.ini", "[colors]\nBackground=10 20 30\n[Desktop]\nWallpaper=missing.bmp\n");
    PaintDesktop();
    ApplyScreenSaverTimeout(60);
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), before) << "nothing is touched before the start";

    testing::internal::CaptureStderr();
    StartDisplay({"offscreen", {{0, 0, 640, 480}}});
    // 10 20 30 is 0x0A, 0x14, 0x1E, with red in the lowest byte.
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0x001E140A);
    // An unreadable colour falls back to the default instead of keeping 10 20 30, which also shows
    // that painting reads win.ini again.
    dir.Write("win.ini", "[colors]\nBackground=not a colour\n");
    PaintDesktop();
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), kDefaultBackground);
    dir.Write("win.ini", "[colors]\nBackground=1 2 3\n");
    // The description is read here, after the write, and passed in; its 1 2 3 becomes 0x00030201.
    RestoreAtLogin(ReadDesktopDescription(), 300, 530);
    EXPECT_EQ(GetSysColor(COLOR_BACKGROUND), 0x00030201);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "offscreen has nothing to report";
    // The checks above are all EXPECTs, which do not end the test, so this restore is reached even
    // when one fails.
    SetSysColor(COLOR_BACKGROUND, before);
}

}  // namespace
