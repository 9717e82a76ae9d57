// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/session_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "system/system_parameters.h"

namespace {

// win.ini's keys the session follows, read in one pass: the desktop's first.
enum WinIniKey { kBackground, kPattern, kWallpaper, kTileWallPaper, kBlinkRate, kTimeOut, kKeys };

std::array<TProfileKey, kKeys> WinIniKeys() {
    std::array<TProfileKey, kKeys> keys{};
    std::copy(kDesktopDescriptionKeys.begin(), kDesktopDescriptionKeys.end(), keys.begin());
    keys[kBlinkRate] = {kWindowsSection, kCursorBlinkRateKey, ""};
    keys[kTimeOut] = {kWindowsSection, kScreenSaveTimeOutKey, ""};
    return keys;
}

int CursorBlinkRate(const std::string& text) {
    const std::int32_t rate = ProfileInteger(text, kDefaultCursorBlinkRate);
    return rate > 0 ? rate : kDefaultCursorBlinkRate;
}

}  // namespace

TSessionSettings ReadSessionSettings() {
    const std::vector<std::string> winIni = ReadProfileTexts(*OpenProfile(kWinIni), WinIniKeys());
    const auto systemIni = OpenProfile(kSystemIni);
    TSessionSettings settings;
    settings.Pattern = winIni[kPattern];
    settings.Wallpaper = winIni[kWallpaper];
    settings.TileWallPaper = winIni[kTileWallPaper];
    settings.Background = winIni[kBackground];
    // The service's values are 16-bit; the timeout is a count of seconds, so it reads unsigned.
    settings.ScreenSaveTimeOut =
        static_cast<std::uint16_t>(ScreenSaveTimeOutWith(winIni[kTimeOut]));
    settings.CursorBlinkRate = CursorBlinkRate(winIni[kBlinkRate]);
    settings.ScreenSaver = ReadProfileText(*systemIni, kBootSection, kScreenSaverKey, kNoneMarker);
    return settings;
}

TDesktopDescription DesktopOf(const TSessionSettings& settings) {
    const std::array<std::string, 4> texts = {settings.Background, settings.Pattern,
                                              settings.Wallpaper, settings.TileWallPaper};
    return DescribeDesktop(texts);
}

TSettingsChanges ChangesBetween(const TSessionSettings& before, const TSessionSettings& after) {
    TSettingsChanges changes;
    changes.Desktop = before.Pattern != after.Pattern || before.Wallpaper != after.Wallpaper ||
                      before.TileWallPaper != after.TileWallPaper ||
                      before.Background != after.Background;
    changes.ScreenSaveTimeOut = before.ScreenSaveTimeOut != after.ScreenSaveTimeOut;
    changes.CursorBlinkRate = before.CursorBlinkRate != after.CursorBlinkRate;
    return changes;
}
