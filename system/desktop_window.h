// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// The desktop window: it records every repaint request and repaints from win.ini.
using HWND = std::uintptr_t;
inline constexpr std::uint16_t WM_PAINT = 0x000F;

HWND GetDesktopWindow();
std::int32_t SendMessage(HWND window, std::uint16_t message, std::uint16_t wParam,
                         std::int32_t lParam);

// How often the desktop was asked to repaint (for tests and for whatever shows the desktop on a
// real screen); what it then showed is the display's PaintedDesktop().
struct TDesktopState {
    std::uint64_t RepaintRequests = 0;
};
const TDesktopState& DesktopState();
