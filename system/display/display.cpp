// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/display.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/graphics.h"
#include "profile/profile_names.h"
#include "system/display/delivery_choice.h"
#include "system/display/delivery_round.h"
#include "system/display/desktop_composition.h"
#include "system/display/desktop_services.h"
#include "system/display/display_report.h"
#include "system/display/picture_budget.h"
#include "system/display/shown_desktop.h"

namespace {

// Holds the process's one display state and hands desktop settings to the deliveries chosen at
// start. StartDisplay or StartOwnDisplay fills that state, and the later calls walk its delivery
// list inside Guarded, which turns exceptions into a reported line. A paint records its
// description first, then builds one scene of screens, monitors and decoded wallpaper that the
// deliveries share. Before a start a paint only records, so PaintedDesktop still answers.
struct TDisplayState {
    bool Started = false;
    TDisplayStart Start;
    TDeliveryChoice Choice;
    TDesktopDescription Painted;
};

// Built at the first call, so it is ready whatever order other files' statics are initialised in.
TDisplayState& State() {
    static TDisplayState state;
    return state;
}

// The screen the program sees when no X server lists monitors: the union of its screens.
void UseProgramScreens(TDesktopScene& scene, const std::vector<TMonitor>& screens) {
    // Only right and bottom edges count: 1920 x 1080 at 0,0 beside 1280 x 1024 at 1920,0 gives
    // 3200 x 1080.
    for (const TMonitor& screen : screens) {
        scene.ScreenWidth = std::max(scene.ScreenWidth, screen.X + screen.Width);
        scene.ScreenHeight = std::max(scene.ScreenHeight, screen.Y + screen.Height);
    }
    scene.Monitors = screens;
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

// Decodes the wallpaper within what the scene's screens can show; a picture that cannot be read
// or is far larger than the screens is left out, with one line saying so.
std::optional<TRaster> DecodeWallpaper(const std::string& path, const TDesktopScene& scene) {
    std::string error;
    const TDesktopServices* services = DesktopServices(error);
    if (services == nullptr) {
        ReportDisplayProblem("the wallpaper " + path + " cannot be decoded: " + error +
                             "; the desktop shows none");
        return std::nullopt;
    }
    // Widened to 64 bits before multiplying. One 1920 x 1080 screen has 2,073,600 pixels, so the
    // budget is 8,294,400 and the whole-picture limit stays at 50,000,000.
    const std::int64_t budget =
        PicturePixelBudget(std::int64_t{scene.ScreenWidth} * scene.ScreenHeight);
    const TDecodedPicture decoded =
        services->DecodePictureWithin(path, budget, WholePicturePixelLimit(budget));
    switch (decoded.Fit) {
        case PictureFit::kWhole:
            break;
        // The decoder sets this fit only once it has a raster, which is why the raster can be read
        // here unchecked.
        case PictureFit::kScaledDown:
            ReportDisplayProblem("the wallpaper " + path + " of " +
                                 SizeText(decoded.FileWidth, decoded.FileHeight) +
                                 " is far larger than the screens; it is shown at " +
                                 SizeText(decoded.Raster->Width, decoded.Raster->Height));
            break;
        case PictureFit::kTooLarge:
            // A file refused for its byte length is turned away before its header is read, so
            // there may be no size to name.
            ReportDisplayProblem("the wallpaper " + path + " is far larger than the screens" +
                                 (decoded.FileWidth > 0
                                      ? " (" + SizeText(decoded.FileWidth, decoded.FileHeight) + ")"
                                      : std::string()) +
                                 "; the desktop shows none");
            break;
        case PictureFit::kUnreadable:
            ReportDisplayProblem("the wallpaper " + path +
                                 " cannot be read as a picture; the desktop shows none");
            break;
    }
    return decoded.Raster;
}

enum class TShowing : std::uint8_t {
    kEvery,            // a program asked: every delivery, noted as shown
    kUnlessShown,      // the session follows win.ini: nothing when that desktop is shown already
    kForgetfulAtLogin  // only the deliveries whose desktop does not keep its settings
};

// Reads and decodes once for every delivery.
void ShowDescription(const TDesktopDescription& description, TShowing showing) {
    TDisplayState& state = State();
    TDesktopScene scene;
    scene.Description = description;
    // Both a default screen and a usable connection are needed; otherwise the screens given at
    // start stand in.
    const xcb_screen_t* screen = state.Choice.X ? state.Choice.X->DefaultScreen() : nullptr;
    if (screen != nullptr && state.Choice.X->Usable()) {
        scene.ScreenWidth = screen->width_in_pixels;
        scene.ScreenHeight = screen->height_in_pixels;
        scene.Monitors = ScreenMonitors(*state.Choice.X, *screen);
    } else {
        UseProgramScreens(scene, state.Start.Screens);
    }
    // At login too: what the session shows then is what a later change is compared with.
    if (state.Choice.X) {
        const std::string shown = ShownDesktopText(scene, state.Choice.Deliveries);
        // Compared before the wallpaper is decoded, so an unchanged desktop costs no decoding.
        // Without an X connection there is no note, and kUnlessShown then delivers as kEvery does.
        if (showing == TShowing::kUnlessShown && NotedShownDesktop(*state.Choice.X) == shown) {
            return;
        }
        NoteShownDesktop(*state.Choice.X, shown);
    }
    std::optional<TRaster> picture;
    // A path is decoded; a name without a path is reported as not found, unless it is empty or the
    // none marker.
    if (!description.WallpaperPath.empty()) {
        picture = DecodeWallpaper(description.WallpaperPath, scene);
    } else if (description.WallpaperName != kNoneMarker && !description.WallpaperName.empty()) {
        ReportDisplayProblem("the wallpaper " + description.WallpaperName +
                             " is not found; the desktop shows none");
    }
    // The scene only borrows the picture, which lives until this function returns, after the last
    // delivery has run.
    scene.Wallpaper = picture ? &*picture : nullptr;
    for (const auto& delivery : state.Choice.Deliveries) {
        if (showing != TShowing::kForgetfulAtLogin || !delivery->KeepsSettings()) {
            delivery->ShowDesktop(scene);
        }
    }
}

// Nothing that goes wrong here may stop the window, handler or OK that asked.
// Each is a round of deliveries of its own, unless the caller opened one around them all.
template <typename Work>
void Guarded(Work work) {
    try {
        // Declared inside the try so that it covers all of the work and has ended before the catch
        // reports. Waits such as the settings writer's are limited by the time left in it.
        const TDeliveryRound round;
        work();
    } catch (const std::exception& error) {
        ReportDisplayProblem(std::string("the desktop settings could not be shown: ") +
                             error.what());
    }
}

}  // namespace

void StartDisplay(const TDisplayStart& start) {
    Guarded([&] {
        TDisplayState& state = State();
        state.Start = start;
        state.Choice = ChooseDeliveries(start);
        // Set last: if choosing the deliveries throws on a first start, later paints still only
        // record.
        state.Started = true;
        SetSysColor(COLOR_BACKGROUND, ReadDesktopColor());
    });
}

void StartOwnDisplay(std::unique_ptr<TDesktopDelivery> own) {
    Guarded([&] {
        TDisplayState& state = State();
        // Clears what an earlier start left, so the old screens, X connection and deliveries are
        // not mixed with the new one.
        state.Start = {};
        state.Choice = {};
        // A null delivery still counts as a start; paints then set the background colour and
        // deliver nothing.
        if (own) {
            state.Choice.Deliveries.push_back(std::move(own));
        }
        state.Started = true;
        SetSysColor(COLOR_BACKGROUND, ReadDesktopColor());
    });
}

namespace {

void PaintDescription(const TDesktopDescription& description, TShowing showing) {
    // Stored before the started check and outside the guard, so it holds even when showing fails.
    State().Painted = description;
    if (!State().Started) {
        return;
    }
    Guarded([&] {
        SetSysColor(COLOR_BACKGROUND, description.Background);
        // With no delivery, the wallpaper is not decoded and no shown desktop is noted.
        if (!State().Choice.Deliveries.empty()) {
            ShowDescription(description, showing);
        }
    });
}

}  // namespace

void PaintDesktop() {
    PaintDescription(ReadDesktopDescription(), TShowing::kEvery);
}

void PaintDesktop(const TDesktopDescription& description) {
    PaintDescription(description, TShowing::kEvery);
}

void FollowDesktop(const TDesktopDescription& description) {
    PaintDescription(description, TShowing::kUnlessShown);
}

// Refers to the live state, so the next paint changes what the caller sees; copy it to compare
// across paints.
const TDesktopDescription& PaintedDesktop() {
    return State().Painted;
}

void ApplyScreenSaverTimeout(int seconds) {
    Guarded([&] {
        // Before a start the list is empty and nothing happens. Each delivery converts the seconds
        // to its own unit, as MATE's does to minutes.
        for (const auto& delivery : State().Choice.Deliveries) {
            delivery->SetScreenSaverTimeout(seconds);
        }
    });
}

void ApplyCursorBlinkTime(int milliseconds) {
    Guarded([&] {
        for (const auto& delivery : State().Choice.Deliveries) {
            delivery->SetCursorBlinkTime(milliseconds);
        }
    });
}

void RestoreAtLogin(const TDesktopDescription& description, int screenSaverSeconds,
                    int cursorBlinkMilliseconds) {
    State().Painted = description;
    if (!State().Started) {
        return;
    }
    Guarded([&] {
        SetSysColor(COLOR_BACKGROUND, description.Background);
        // Called even with no deliveries, so that the desktop is still noted for later
        // FollowDesktop calls. The timeouts below share this same round.
        ShowDescription(description, TShowing::kForgetfulAtLogin);
        for (const auto& delivery : State().Choice.Deliveries) {
            if (!delivery->KeepsSettings()) {
                delivery->SetScreenSaverTimeout(screenSaverSeconds);
                delivery->SetCursorBlinkTime(cursorBlinkMilliseconds);
            }
        }
    });
}
