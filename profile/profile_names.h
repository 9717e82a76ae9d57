// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every profile file, section and key the programs touch, and the marker texts, in one place.

inline constexpr const char* kWinIni = "win.ini";
inline constexpr const char* kControlIni = "control.ini";
inline constexpr const char* kSystemIni = "system.ini";

// Sections. "windows" and "Windows" name the same section; both spellings are in use.
inline constexpr const char* kDesktopSection = "Desktop";
inline constexpr const char* kWindowsSection = "windows";
inline constexpr const char* kWindowsSectionCapitalised = "Windows";
inline constexpr const char* kPatternsSection = "Patterns";
inline constexpr const char* kBootSection = "boot";
inline constexpr const char* kColorsSection = "colors";

// Keys read and written by the windows.
inline constexpr const char* kPatternKey = "Pattern";
inline constexpr const char* kWallpaperKey = "Wallpaper";
inline constexpr const char* kTileWallPaperKey = "TileWallPaper";
inline constexpr const char* kIconSpacingKey = "IconSpacing";
inline constexpr const char* kCursorBlinkRateKey = "CursorBlinkRate";
inline constexpr const char* kBorderWidthKey = "BorderWidth";
inline constexpr const char* kScreenSaverKey = "SCRNSAVE.EXE";

// The desktop colour, "R G B"; read by the window system, written by no window.
inline constexpr const char* kBackgroundKey = "Background";

// Keys under which the system-parameter service stores what it is asked to store.
inline constexpr const char* kScreenSaveTimeOutKey = "ScreenSaveTimeOut";
inline constexpr const char* kCoolSwitchKey = "CoolSwitch";
inline constexpr const char* kGridGranularityKey = "GridGranularity";
inline constexpr const char* kIconTitleWrapKey = "IconTitleWrap";

// Marker texts, compared exactly.
inline constexpr const char* kNoneMarker = "(None)";  // no pattern, no file; every text default
inline constexpr const char* kInitialComboText =
    "(none)";  // the Desktop window's combo boxes at start

// Defaults of the integer keys.
inline constexpr int kDefaultIconSpacing = 75;
