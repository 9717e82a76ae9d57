// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "system/display/desktop_delivery.h"

// Where one desktop of the GSettings family keeps its background, idle delay and caret blink.
struct TGSettingsDesktop {
    const char* Name;   // as BACKDROP_DESKTOP names it
    const char* Title;  // as its users know it
    const char* BackgroundSchema;
    const char* PictureKey;
    bool PictureIsUri;          // a file: URI; otherwise a plain path
    const char* SessionSchema;  // holds "idle-delay"
    int IdleSecondsPerUnit;     // 1: the delay is in seconds; 60: in minutes
    const char* InterfaceSchema;
    // Draws a small tile repeated 1:1 from each monitor's corner ("wallpaper"); otherwise it is
    // given the whole layout to span, which every desktop draws exactly.
    bool TilesExactly;
};

extern const TGSettingsDesktop kGnomeDesktop;  // GNOME Shell, Budgie, Unity
extern const TGSettingsDesktop kCinnamonDesktop;
extern const TGSettingsDesktop kMateDesktop;

// The picture, delay and blink time written to a desktop's GSettings keys, which the desktop
// follows at once and keeps across logins. A schema that is not installed is passed over with one
// line on standard error.
class TGSettingsDelivery : public TDesktopDelivery {
  public:
    explicit TGSettingsDelivery(const TGSettingsDesktop& desktop) : desktop_(desktop) {}
    std::string Name() const override { return desktop_.Name; }
    void ShowDesktop(const TDesktopScene& scene) override;
    void SetScreenSaverTimeout(int seconds) override;
    void SetCursorBlinkTime(int milliseconds) override;
    bool KeepsSettings() const override { return true; }

  private:
    const TGSettingsDesktop& desktop_;
};
