// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/desktop_window.h"

#include <gtest/gtest.h>

#include "system/display/desktop_description.h"
#include "system/display/display.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// Sends messages to the desktop window and checks the two records a repaint leaves: the counter in
// DesktopState() and the description from PaintedDesktop(). Each repaint follows a rewrite of
// win.ini, so a description kept from an earlier paint would fail. The counter is compared with
// its starting value, so that the order of the tests does not matter.
TEST(DesktopWindow, EachRepaintRequestIsCountedAndPaintsThePatternWinIniHoldsThen) {
    TempWindowsDir dir;
    const HWND desktop = GetDesktopWindow();
    ASSERT_NE(desktop, 0u);
    const std::uint64_t before = DesktopState().RepaintRequests;

    dir.Write("win.ini", "[Desktop]\r\nPattern=170 85 170 85 170 85 170 85\r\n");
    EXPECT_EQ(SendMessage(desktop, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(DesktopState().RepaintRequests, before + 1);
    EXPECT_EQ(PaintedDesktop().Pattern, ParsePattern("170 85 170 85 170 85 170 85"));

    // Lower-case names and bare line feeds must read the same as the spelling above.
    dir.Write("win.ini", "[desktop]\npattern=1 2 3 4 5 6 7 8\n");
    SendMessage(GetDesktopWindow(), WM_PAINT, 0, 0);
    EXPECT_EQ(DesktopState().RepaintRequests, before + 2);
    EXPECT_EQ(PaintedDesktop().Pattern, ParsePattern("1 2 3 4 5 6 7 8"));

    // An empty file must clear the pattern, not leave 1 to 8 standing.
    dir.Write("win.ini", "");
    SendMessage(desktop, WM_PAINT, 0, 0);
    EXPECT_EQ(DesktopState().RepaintRequests, before + 3);
    EXPECT_EQ(PaintedDesktop().Pattern, std::nullopt);
}

TEST(DesktopWindow, OtherMessagesAndOtherWindowsRecordNothing) {
    TempWindowsDir dir;
    dir.Write("win.ini", "[Desktop]\nPattern=1 2 3 4 5 6 7 8\n");
    SendMessage(GetDesktopWindow(), WM_PAINT, 0, 0);
    const TDesktopState before = DesktopState();
    const TDesktopDescription painted = PaintedDesktop();
    // Changed after the paint, so that a stray repaint would bring in 8 to 1 and show.
    dir.Write("win.ini", "[Desktop]\nPattern=8 7 6 5 4 3 2 1\n");

    EXPECT_EQ(SendMessage(GetDesktopWindow(), 0x0010, 0, 0), 0);  // a close request
    EXPECT_EQ(SendMessage(GetDesktopWindow(), 0x0014, 1, 2), 0);  // erasing the background
    EXPECT_EQ(SendMessage(GetDesktopWindow() + 1, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(SendMessage(0, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(DesktopState().RepaintRequests, before.RepaintRequests);
    EXPECT_EQ(PaintedDesktop(), painted);
}

}  // namespace
