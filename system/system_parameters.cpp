// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/system_parameters.h"

#include <optional>
#include <string>

#include "platform/strings/exceptions.h"
#include "platform/strings/text.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "system/display/desktop_description.h"
#include "system/display/display.h"
#include "system/session_store.h"

namespace {

// Where each parameter is stored in win.ini, and what it is when win.ini does not say: the values
// a fresh installation starts with.
struct ParameterKey {
    const char* section;
    const char* key;
    std::int16_t defaultValue;
};

ParameterKey KeyOf(SystemParameter parameter) {
    switch (parameter) {
        case SystemParameter::kBorder:
            return {kWindowsSection, kBorderWidthKey, 3};
        case SystemParameter::kIconSpacing:
            return {kDesktopSection, kIconSpacingKey, kDefaultIconSpacing};
        case SystemParameter::kScreenSaveTimeOut:
            return {kWindowsSection, kScreenSaveTimeOutKey, 120};  // seconds
        case SystemParameter::kGridGranularity:
            return {kDesktopSection, kGridGranularityKey, 0};
        case SystemParameter::kIconTitleWrap:
            return {kDesktopSection, kIconTitleWrapKey, 1};
        case SystemParameter::kFastTaskSwitch:
            return {kWindowsSection, kCoolSwitchKey, 1};
    }
    return {kWindowsSection, kBorderWidthKey, 0};
}

std::unique_ptr<TIniFile> WinIni() {
    return OpenProfile(kWinIni);
}

// The platform's values are 16-bit: only the low 16 bits of a stored number count.
std::int16_t StoredValue(SystemParameter parameter) {
    const ParameterKey where = KeyOf(parameter);
    return static_cast<std::int16_t>(
        ReadProfileInteger(*WinIni(), where.section, where.key, where.defaultValue));
}

std::int16_t ValueWith(SystemParameter parameter, std::string_view storedText) {
    const std::optional<std::int16_t> live = ReadSessionValues()[parameter];
    return live ? *live
                : static_cast<std::int16_t>(
                      ProfileInteger(std::string(storedText), KeyOf(parameter).defaultValue));
}

int Query(SystemParameter parameter, void* pvParam) {
    if (pvParam == nullptr) {
        return 0;
    }
    const std::optional<std::int16_t> live = ReadSessionValues()[parameter];
    *static_cast<std::int16_t*>(pvParam) = live ? *live : StoredValue(parameter);
    return 1;
}

// The value is kept as the signed 16-bit number it is on the platform, and stored in that form,
// so that a reader of win.ini (the Desktop window reads IconSpacing itself) sees -5, not 65531.
int Set(SystemParameter parameter, std::uint16_t uParam, std::uint16_t fWinIni) {
    const auto value = static_cast<std::int16_t>(uParam);
    const bool live =
        UpdateSessionValues([&](TSessionValues& values) { values[parameter] = value; });
    // A failed store raises the profile's own error, so that the caller's handler ends there
    // and the user is told, as for any other write of win.ini; the caller ignores the result.
    if ((fWinIni & SPIF_UPDATEINIFILE) != 0) {
        const ParameterKey where = KeyOf(parameter);
        WriteProfileInteger(*WinIni(), where.section, where.key, value);
    }
    return live ? 1 : 0;
}

// Without a file name the desktop shows what win.ini holds; with one, that file (an empty name
// means no wallpaper), stored in win.ini only when asked, and tiled as win.ini says.
void SetWallpaper(const void* pvParam, std::uint16_t fWinIni) {
    if (pvParam == nullptr) {
        PaintDesktop();
        return;
    }
    std::string file = CutText(static_cast<const char*>(pvParam));
    if (file.empty()) {
        file = kNoneMarker;
    }
    if ((fWinIni & SPIF_UPDATEINIFILE) != 0) {
        WriteProfileText(*WinIni(), kDesktopSection, kWallpaperKey, file);
    }
    TDesktopDescription description = ReadDesktopDescription();
    description.WallpaperName = file;
    description.WallpaperPath = FindWallpaper(file);
    PaintDesktop(description);
}

}  // namespace

std::int16_t ScreenSaveTimeOutWith(std::string_view storedText) {
    return ValueWith(SystemParameter::kScreenSaveTimeOut, storedText);
}

int SystemParametersInfo(std::uint16_t uAction, std::uint16_t uParam, void* pvParam,
                         std::uint16_t fWinIni) {
    switch (uAction) {
        case SPI_GETBORDER:
            return Query(SystemParameter::kBorder, pvParam);
        case SPI_SETBORDER:
            return Set(SystemParameter::kBorder, uParam, fWinIni);
        case SPI_ICONHORIZONTALSPACING:
            // One code for both directions: with somewhere to put it, the spacing is queried.
            return pvParam != nullptr ? Query(SystemParameter::kIconSpacing, pvParam)
                                      : Set(SystemParameter::kIconSpacing, uParam, fWinIni);
        case SPI_GETSCREENSAVETIMEOUT:
            return Query(SystemParameter::kScreenSaveTimeOut, pvParam);
        case SPI_SETSCREENSAVETIMEOUT: {
            // The running X server takes the delay too, whether or not it is also stored; a
            // live change that repeats the value in force is not sent again: a window's load
            // sets what it has just read, and opening a window changes nothing on the screen.
            std::int16_t current = 0;
            Query(SystemParameter::kScreenSaveTimeOut, &current);
            if ((fWinIni & SPIF_UPDATEINIFILE) != 0 ||
                current != static_cast<std::int16_t>(uParam)) {
                ApplyScreenSaverTimeout(static_cast<std::int16_t>(uParam));
            }
            return Set(SystemParameter::kScreenSaveTimeOut, uParam, fWinIni);
        }
        case SPI_GETGRIDGRANULARITY:
            return Query(SystemParameter::kGridGranularity, pvParam);
        case SPI_SETGRIDGRANULARITY:
            return Set(SystemParameter::kGridGranularity, uParam, fWinIni);
        case SPI_SETDESKWALLPAPER:
            SetWallpaper(pvParam, fWinIni);
            return 1;
        case SPI_GETICONTITLEWRAP:
            return Query(SystemParameter::kIconTitleWrap, pvParam);
        case SPI_SETICONTITLEWRAP:
            return Set(SystemParameter::kIconTitleWrap, uParam, fWinIni);
        case SPI_GETFASTTASKSWITCH:
            return Query(SystemParameter::kFastTaskSwitch, pvParam);
        case SPI_SETFASTTASKSWITCH:
            return Set(SystemParameter::kFastTaskSwitch, uParam, fWinIni);
        default:
            return 0;
    }
}
