// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/desktop_window.h"

#include "system/display/display.h"

namespace {

// The one desktop window there is; any nonzero value would do as its handle.
constexpr HWND kDesktopWindow = 1;

TDesktopState& State() {
    static TDesktopState state;
    return state;
}

// The desktop paints what win.ini holds at the moment of the repaint.
void Repaint() {
    TDesktopState& state = State();
    ++state.RepaintRequests;
    PaintDesktop();
}

}  // namespace

HWND GetDesktopWindow() {
    return kDesktopWindow;
}

// A window procedure's answer to a message it handles or ignores is 0 alike.
std::int32_t SendMessage(HWND window, std::uint16_t message, std::uint16_t /*wParam*/,
                         std::int32_t /*lParam*/) {
    if (window == kDesktopWindow && message == WM_PAINT) {
        Repaint();
    }
    return 0;
}

const TDesktopState& DesktopState() {
    return State();
}
