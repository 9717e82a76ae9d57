// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/session_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "system/settings_choice.h"
#include "system/system_parameters.h"

namespace {

// win.ini's keys the session follows, read in one pass: the desktop's first.
enum WinIniKey { kDesktopKeys = 4, kBlinkRate = kDesktopKeys, kTimeOut, kKeys };

// Puts the desktop's keys in slots 0 to 3, the blink rate in 4 and the timeout in 5.
// ReadSessionSettings picks the texts out by the same numbers, so the enum and this order must
// change together.
std::array<TProfileKey, kKeys> WinIniKeys() {
    std::array<TProfileKey, kKeys> keys{};
    std::copy(kDesktopDescriptionKeys.begin(), kDesktopDescriptionKeys.end(), keys.begin());
    keys[kBlinkRate] = {kWindowsSection, kCursorBlinkRateKey, ""};
    keys[kTimeOut] = {kWindowsSection, kScreenSaveTimeOutKey, ""};
    return keys;
}

// Zero and negative rates count as unusable: 0 or -1 gives 530, while 600 stays 600.
int CursorBlinkRate(const std::string& text) {
    const std::int32_t rate = ProfileInteger(text, kDefaultCursorBlinkRate);
    return rate > 0 ? rate : kDefaultCursorBlinkRate;
}

}  // namespace

TSessionSettings ReadSessionSettings() {
    const std::vector<std::string> winIni = ReadProfileTexts(*OpenProfile(kWinIni), WinIniKeys());
    const auto systemIni = OpenProfile(kSystemIni);
    TSessionSettings settings;
    // The span has a fixed length, so the texts must number at least kDesktopKeys and begin with
    // the desktop's.
    settings.Desktop =
        DescribeDesktop(std::span<const std::string, kDesktopKeys>(winIni.data(), kDesktopKeys));
    // The service's values are 16-bit; the timeout is a count of seconds, so it reads unsigned.
    settings.ScreenSaveTimeOut =
        static_cast<std::uint16_t>(ScreenSaveTimeOutWith(winIni[kTimeOut]));
    settings.CursorBlinkRate = CursorBlinkRate(winIni[kBlinkRate]);
    settings.ScreenSaver = ReadProfileText(*systemIni, kBootSection, kScreenSaverKey, kNoneMarker);
    return settings;
}

TSettingsChanges ChangesBetween(const TSessionSettings& before, const TSessionSettings& after) {
    TSettingsChanges changes;
    changes.Desktop = before.Desktop != after.Desktop;
    changes.ScreenSaveTimeOut = before.ScreenSaveTimeOut != after.ScreenSaveTimeOut;
    changes.CursorBlinkRate = before.CursorBlinkRate != after.CursorBlinkRate;
    return changes;
}

void FollowSettings(TSessionSettings& settings, bool inForce,
                    const std::function<void()>& firstChoice,
                    const std::function<void(const TSettingsChanges&)>& changed) {
    if (!inForce) {
        if (SettingsChosen()) {
            // Stored before the callback runs, because the session's callback reads the same
            // object through its own member.
            settings = ReadSessionSettings();
            firstChoice();
        }
        return;
    }
    // The new reading is compared while the old one is still in `settings`, and only then moved
    // over it; swapping these steps would compare against a moved-from value.
    TSessionSettings now = ReadSessionSettings();
    const TSettingsChanges changes = ChangesBetween(settings, now);
    settings = std::move(now);
    // Runs even when no flag is set, since a change of the saver alone sets none and the session
    // must still look at the saver file.
    changed(changes);
}
