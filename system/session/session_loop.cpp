// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/session_loop.h"

#include <unistd.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "profile/profile_directory.h"
#include "profile/profile_names.h"
#include "system/display/delivery_round.h"
#include "system/display/display.h"
#include "system/display/x_connection.h"
#include "system/screen_saver_command.h"
#include "system/session/saver_runner.h"
#include "system/session/screen_saver_events.h"
#include "system/session/selection_owner.h"
#include "system/session/session_parts.h"
#include "system/session/session_settings.h"
#include "system/session/session_signals.h"
#include "system/session/session_wait.h"
#include "system/session/wayland_session.h"
#include "system/session/xsettings_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kSessionSelection = "_BACKDROP_SESSION";

std::string DisplayName() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

int ScreenNumber(const TXConnection& x) {
    const auto screens = x.Screens();
    const auto found = std::find(screens.begin(), screens.end(), x.DefaultScreen());
    return found == screens.end() ? 0 : static_cast<int>(found - screens.begin());
}

class TSession {
  public:
    TSession(const TXConnection& x, const xcb_screen_t& screen, int screenNumber,
             std::unique_ptr<TSelectionOwner> claim, TSessionSignals& signals)
        : x_(x),
          claim_(std::move(claim)),
          screen_(screen),
          screenNumber_(screenNumber),
          wait_(signals),
          settings_(wait_.StartingSettings()),
          saverEvents_(x, screen),
          saverRunner_(wait_.Saver()) {
        if (SettingsTakeEffectAtLogin()) {
            TakeEffect(/*atLogin=*/true);
        }
    }

    int Run() {
        for (;;) {
            if (!HandleXEvents()) {
                return ending_ ? 0 : 1;
            }
            xcb_flush(x_.Get());
            if (wait_.Wait(xcb_get_file_descriptor(x_.Get()), x_.HasKeptBackEvents()) < 0) {
                return 1;
            }
            if (!wait_.TakeWake([this] { SaverEnded(); }, [this] { FollowChanges(); })) {
                return 0;
            }
        }
    }

  private:
    // At login the desktops that keep their own settings have them already; a first choice made
    // during the session reaches every desktop.
    void TakeEffect(bool atLogin) {
        const TDeliveryRound deliveries;
        inForce_ = true;
        xsettings_.emplace(x_, screen_, screenNumber_, settings_.CursorBlinkRate);
        saverEvents_.ShowOwnSaver(
            SaverCommandLineEnteringProfileDirectory(settings_.ScreenSaver).has_value());
        // The painted desktop is the sign that the session is in force: everything above is
        // in place on the server before the paint's own connection sets it.
        x_.Sync();
        StartDisplay({});
        if (atLogin) {
            RestoreAtLogin(settings_.Desktop, settings_.ScreenSaveTimeOut,
                           settings_.CursorBlinkRate);
        } else {
            PaintDesktop(settings_.Desktop);
            ApplyScreenSaverTimeout(settings_.ScreenSaveTimeOut);
            ApplyCursorBlinkTime(settings_.CursorBlinkRate);
        }
    }

    // False when the session must end: the display went away or the claim was taken.
    bool HandleXEvents() {
        while (const TReply<xcb_generic_event_t> event = x_.PollForEvent()) {
            HandleXEvent(*event);
        }
        if (xcb_connection_has_error(x_.Get()) != 0) {
            std::cerr << "backdrop-session: the X display " << DisplayName() << " went away\n";
            return false;
        }
        return !ending_;
    }

    void HandleXEvent(const xcb_generic_event_t& event) {
        const std::uint8_t type = event.response_type & 0x7f;
        if (type == 0) {
            std::cerr << "backdrop-session: the X server refused a request: "
                      << XErrorText(reinterpret_cast<const xcb_generic_error_t&>(event)) << "\n";
            return;
        }
        if (type == XCB_SELECTION_CLEAR) {
            const auto& clear = reinterpret_cast<const xcb_selection_clear_event_t&>(event);
            if (claim_->LostBy(clear)) {
                std::cerr << "backdrop-session: another copy took over display " << DisplayName()
                          << "\n";
                ending_ = true;
            } else if (xsettings_) {
                xsettings_->HandleSelectionClear(clear);
            }
            return;
        }
        if (const auto change = saverEvents_.ChangeOf(event); change && inForce_) {
            if (blankingAfterSaver_) {
                // The server's own answer to the switch to its blank (off, then on again): no
                // user activity and no new idle period.
                blankingAfterSaver_ = *change != TScreenSaverEvents::Change::kOn;
                return;
            }
            const auto now = Clock::now();
            if (*change == TScreenSaverEvents::Change::kOn) {
                const auto commandLine =
                    SaverCommandLineEnteringProfileDirectory(settings_.ScreenSaver);
                saverRunner_.Activate(commandLine, now);
                if (!commandLine || !saverRunner_.RunningSaver()) {
                    // Nothing shows instead of the server's blank: let it blank.
                    saverEvents_.BlankNow();
                }
            } else {
                saverRunner_.Deactivate(now);
                saverEvents_.ShowOwnSaver(
                    SaverCommandLineEnteringProfileDirectory(settings_.ScreenSaver).has_value());
            }
        }
    }

    // A saver that ended while the server's saver is on leaves the stand-in window empty on the
    // screen for the rest of the idle period: the server blanks instead.
    void SaverEnded() {
        if (saverRunner_.ServerSaverOn() && !saverRunner_.RunningSaver()) {
            blankingAfterSaver_ = true;
            saverEvents_.BlankNow();
        }
    }

    void FollowChanges() {
        const TDeliveryRound deliveries;
        FollowSettings(
            settings_, inForce_, [this] { TakeEffect(/*atLogin=*/false); },
            [this](const TSettingsChanges& changes) { ApplyChanges(changes); });
    }

    void ApplyChanges(const TSettingsChanges& changes) {
        const TSessionSettings& now = settings_;
        if (changes.Desktop) {
            FollowDesktop(now.Desktop);
        }
        if (changes.ScreenSaveTimeOut) {
            ApplyScreenSaverTimeout(now.ScreenSaveTimeOut);
        }
        if (changes.CursorBlinkRate) {
            ApplyCursorBlinkTime(now.CursorBlinkRate);
            xsettings_->SetCursorBlinkRate(now.CursorBlinkRate);
        }
        // The saver file itself may have come, gone or changed its mode: look every time.
        if (!saverRunner_.RunningSaver()) {
            saverEvents_.ShowOwnSaver(
                SaverCommandLineEnteringProfileDirectory(now.ScreenSaver).has_value());
        }
    }

    const TXConnection& x_;
    std::unique_ptr<TSelectionOwner> claim_;
    const xcb_screen_t& screen_;
    int screenNumber_;
    // Before the settings: they are read once the files they come from are watched.
    TSessionWait wait_;
    TSessionSettings settings_;
    bool inForce_ = false;
    std::optional<TXSettingsManager> xsettings_;
    TScreenSaverEvents saverEvents_;
    TScreenSaverRunner& saverRunner_;
    bool ending_ = false;
    bool blankingAfterSaver_ = false;  // the server's notices of that switch are still to come
};

}  // namespace

int RunSession() {
    // Before anything else, so that an early SIGTERM waits for the loop instead of killing.
    TSessionSignals signals;
    if (const std::optional<int> ended = RunWaylandSession(signals)) {
        return *ended;
    }
    const std::unique_ptr<TXConnection> x = TXConnection::Open();
    if (!x) {
        return 1;
    }
    const xcb_screen_t* screen = x->DefaultScreen();
    if (screen == nullptr) {
        std::cerr << "backdrop-session: the X display " << DisplayName() << " has no screen\n";
        return 1;
    }
    TSelectionOwner::Outcome outcome;
    auto claim = TSelectionOwner::Claim(*x, *screen, x->Atom(kSessionSelection), outcome);
    if (outcome == TSelectionOwner::Outcome::kOwnedByOther) {
        std::cerr << "backdrop-session: already running on display " << DisplayName() << "\n";
        return 0;
    }
    if (!claim) {
        std::cerr << "backdrop-session: cannot claim display " << DisplayName() << "\n";
        return 1;
    }
    TSession session(*x, *screen, ScreenNumber(*x), std::move(claim), signals);
    return session.Run();
}
