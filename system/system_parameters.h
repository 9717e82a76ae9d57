// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// The window manager's system-parameter service. Live values are kept for the login session in a
// store under $XDG_RUNTIME_DIR (in memory when it is unset), shared by every program; a live value
// not yet set comes from the stored one in win.ini. Values are 16-bit.

enum : std::uint16_t {
    SPI_GETBORDER = 5,
    SPI_SETBORDER = 6,
    SPI_ICONHORIZONTALSPACING = 13,
    SPI_GETSCREENSAVETIMEOUT = 14,
    SPI_SETSCREENSAVETIMEOUT = 15,
    SPI_GETGRIDGRANULARITY = 18,
    SPI_SETGRIDGRANULARITY = 19,
    SPI_SETDESKWALLPAPER = 20,
    SPI_GETICONTITLEWRAP = 25,
    SPI_SETICONTITLEWRAP = 26,
    SPI_GETFASTTASKSWITCH = 35,
    SPI_SETFASTTASKSWITCH = 36,
};

enum : std::uint16_t {
    SPIF_UPDATEINIFILE = 1,     // also store the value in win.ini
    SPIF_SENDWININICHANGE = 2,  // tell running programs; do not store
};

// uAction: an SPI_ code. uParam: the value for a set. pvParam: for a query, the address of a
// 16-bit signed integer that receives the value; null for a set (a wallpaper file name for
// SPI_SETDESKWALLPAPER when not null). SPI_ICONHORIZONTALSPACING sets with a null pvParam and
// queries with one. A set changes the live value; with SPIF_UPDATEINIFILE it is also stored in
// win.ini. SPI_SETDESKWALLPAPER paints the desktop: without a file name as win.ini's [Desktop]
// Wallpaper and TileWallPaper say, with one that file, tiled as win.ini says. Returns nonzero on
// success, 0 for an unknown code, a query with nowhere to put the value, or a live change that
// could not be kept; callers ignore it. A value that cannot be stored in win.ini raises Exception
// "Unable to write to win.ini", as the profile's own writes do.
int SystemParametersInfo(std::uint16_t uAction, std::uint16_t uParam, void* pvParam,
                         std::uint16_t fWinIni);

// The delay SPI_GETSCREENSAVETIMEOUT gives, for a reader that took the text of win.ini's
// [windows] ScreenSaveTimeOut (empty when the file holds none) along with other keys.
std::int16_t ScreenSaveTimeOutWith(std::string_view storedText);
