#include "system/session/session_settings.h"

#include <cstdint>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "system/system_parameters.h"

namespace {


// The service's values are 16-bit; the timeout is a count of seconds, so it reads unsigned.
int ScreenSaveTimeOut() {
    std::int16_t value = 0;
    SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &value, 0);
    return static_cast<std::uint16_t>(value);
}

int CursorBlinkRate(const TIniFile& winIni) {
    const std::int32_t rate =
        ReadProfileInteger(winIni, kWindowsSection, kCursorBlinkRateKey, kDefaultCursorBlinkRate);
    return rate > 0 ? rate : kDefaultCursorBlinkRate;
}

}  // namespace

TSessionSettings ReadSessionSettings() {
    const auto winIni = OpenProfile(kWinIni);
    const auto systemIni = OpenProfile(kSystemIni);
    TSessionSettings settings;
    settings.Pattern = ReadProfileText(*winIni, kDesktopSection, kPatternKey, kNoneMarker);
    settings.Wallpaper = ReadProfileText(*winIni, kDesktopSection, kWallpaperKey, kNoneMarker);
    settings.TileWallPaper = ReadProfileText(*winIni, kDesktopSection, kTileWallPaperKey, "");
    settings.Background = ReadProfileText(*winIni, kColorsSection, kBackgroundKey, "");
    settings.ScreenSaveTimeOut = ScreenSaveTimeOut();
    settings.CursorBlinkRate = CursorBlinkRate(*winIni);
    settings.ScreenSaver = ReadProfileText(*systemIni, kBootSection, kScreenSaverKey, kNoneMarker);
    return settings;
}

TSettingsChanges ChangesBetween(const TSessionSettings& before, const TSessionSettings& after) {
    TSettingsChanges changes;
    changes.Desktop = before.Pattern != after.Pattern || before.Wallpaper != after.Wallpaper ||
                      before.TileWallPaper != after.TileWallPaper ||
                      before.Background != after.Background;
    changes.ScreenSaveTimeOut = before.ScreenSaveTimeOut != after.ScreenSaveTimeOut;
    changes.CursorBlinkRate = before.CursorBlinkRate != after.CursorBlinkRate;
    changes.ScreenSaver = before.ScreenSaver != after.ScreenSaver;
    return changes;
}
