// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/wayland_session.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "system/display/delivery_choice.h"
#include "system/display/display.h"
#include "system/display/wayland/layer_desktop.h"
#include "system/display/wayland/wayland_connection.h"
#include "system/session/runtime_claim.h"
#include "system/session/saver_runner.h"
#include "system/session/session_parts.h"
#include "system/session/session_settings.h"
#include "system/session/session_signals.h"
#include "system/session/session_wait.h"
#include "system/session/wayland_idle.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the desktop session on a Wayland display. RunWaylandSession first settles whether this kind
// of session applies and returns no value when the caller has to go on another way; else it
// connects, claims the display and enters the loop of the session object. That loop waits on the
// connection, completes the wait and then takes up settings changes, until the display is lost,
// the wait fails or a wake tells it to stop. Painting and idle watching begin only once the
// settings take effect, at login or on a later change.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string WaylandDisplayName() {
    // An unset and an empty variable both lead to wayland-0, the name libwayland itself falls back
    // to.
    const std::string name = Environment("WAYLAND_DISPLAY");
    return name.empty() ? "wayland-0" : name;
}

// A desktop with a delivery of its own (GNOME, Plasma, ...) draws its background itself.
bool DesktopDrawsItself() {
    const std::vector<std::string> chosen = ChosenDesktops(DesktopEnvironmentOf({}));
    // One name besides these two is enough: x11 with portal gives false, gnome with portal gives
    // true, and an empty list gives false.
    return std::any_of(chosen.begin(), chosen.end(),
                       [](const std::string& name) { return name != "x11" && name != "portal"; });
}

class TWaylandSession {
  public:
    TWaylandSession(std::shared_ptr<TWaylandConnection> wayland, TSessionSignals& signals)
        : wayland_(std::move(wayland)),
          wait_(signals),
          settings_(wait_.StartingSettings()),
          saverRunner_(wait_.Saver()) {
        // Until the first choice the compositor's own background stays.
        if (SettingsTakeEffectAtLogin()) {
            TakeEffect(/*atLogin=*/true);
        }
    }

    int Run() {
        for (;;) {
            // Once this succeeds, both ways on from the wait below go through FinishWait, the
            // failing one included.
            if (!wayland_->PrepareWait()) {
                return Lost();
            }
            const int ready = wait_.Wait(wayland_->Descriptor(), /*atOnce=*/false);
            if (ready < 0) {
                wayland_->FinishWait(false);
                return 1;
            }
            if (!wayland_->FinishWait(ready > 0)) {
                return Lost();
            }
            // Settings are followed only after FinishWait, so repainting never happens between the
            // two halves of a wait.
            if (!wait_.TakeWake({}, [this] { FollowChanges(); })) {
                return 0;
            }
        }
    }

  private:
    // Ends the saver before the session goes, as no later idle change could do it. A display that
    // goes away counts as a normal end, hence status 0.
    int Lost() {
        saverRunner_.EndRunningSaver();
        std::cerr << "backdrop-session: the Wayland display " << WaylandDisplayName()
                  << " went away\n";
        return 0;
    }

    // The saver under the same rules as on X: one at a time, asked to end after the grace
    // time once the user is back, killed when it does not.
    void IdleChanged(TWaylandIdle::Change change) {
        const auto now = Clock::now();
        if (change == TWaylandIdle::Change::kIdle) {
            // The command line is built at the moment of idling, so a changed saver needs no
            // handling in FollowChanges.
            saverRunner_.Activate(SaverCommandLineEnteringProfileDirectory(settings_.ScreenSaver),
                                  now);
        } else {
            saverRunner_.Deactivate(now);
        }
    }

    // The surfaces are made when the settings first take effect, not before.
    void TakeEffect(bool atLogin) {
        inForce_ = true;
        // The display has to be in place before the painting calls at the end of this method.
        StartOwnDisplay(TLayerShellDesktop::Make(wayland_));
        idle_.emplace(*wayland_, [this](TWaylandIdle::Change change) { IdleChanged(change); });
        if (idle_->Offered()) {
            idle_->SetDelay(settings_.ScreenSaveTimeOut);
        } else {
            std::cerr << "backdrop-session: the Wayland compositor tells no idle time (neither "
                         "ext_idle_notifier_v1 nor org_kde_kwin_idle); no screen saver starts\n";
        }
        // At login the delay and the cursor blink rate are restored together with the desktop;
        // when the settings take effect later, only the desktop is painted here.
        if (atLogin) {
            RestoreAtLogin(settings_.Desktop, settings_.ScreenSaveTimeOut,
                           settings_.CursorBlinkRate);
        } else {
            PaintDesktop(settings_.Desktop);
        }
    }

    void FollowChanges() {
        // The first callback puts everything in force, the second handles single changes. The
        // second dereferences idle_, so it relies on TakeEffect having run.
        FollowSettings(
            settings_, inForce_, [this] { TakeEffect(/*atLogin=*/false); },
            [this](const TSettingsChanges& changes) {
                if (changes.Desktop) {
                    PaintDesktop(settings_.Desktop);
                }
                if (changes.ScreenSaveTimeOut) {
                    idle_->SetDelay(settings_.ScreenSaveTimeOut);
                }
            });
    }

    // Declared first and so destroyed last: idle_ is built on this connection and must go before
    // it.
    std::shared_ptr<TWaylandConnection> wayland_;
    // Before the settings: they are read once the files they come from are watched.
    TSessionWait wait_;
    TSessionSettings settings_;
    // Refers to the runner obtained from wait_, which therefore has to be declared earlier.
    TScreenSaverRunner& saverRunner_;
    std::optional<TWaylandIdle> idle_;
    bool inForce_ = false;
};

}  // namespace

bool IsWaylandSession() {
    return Environment("XDG_SESSION_TYPE") == "wayland" || !Environment("WAYLAND_DISPLAY").empty();
}

std::optional<int> RunWaylandSession(TSessionSignals& signals) {
    // Both tests read only the environment and the desktop choice, so a session that does not
    // belong here ends before a connection is opened.
    if (!IsWaylandSession() || DesktopDrawsItself()) {
        return std::nullopt;
    }
    std::shared_ptr<TWaylandConnection> wayland = TWaylandConnection::Open();
    if (!wayland) {
        if (!Environment("DISPLAY").empty()) {
            return std::nullopt;  // XWayland's display alone
        }
        std::cerr << "backdrop-session: cannot connect to the Wayland display "
                  << WaylandDisplayName() << "\n";
        return 1;
    }
    if (!TLayerShellDesktop::Offered(*wayland)) {
        return std::nullopt;
    }
    // WAYLAND_DISPLAY may hold a whole socket path; the claim name takes its last part, so
    // /tmp/wl/wayland-1 gives wayland-1.
    const std::string display = std::filesystem::path(WaylandDisplayName()).filename();
    // Lives until Run returns, which keeps the claim for the whole session. Only kHeldByOther
    // stops the start; other outcomes go on.
    const TRuntimeClaim claim("backdrop-session-" + display);
    if (claim.Result() == TRuntimeClaim::Outcome::kHeldByOther) {
        std::cerr << "backdrop-session: already running on Wayland display " << display << "\n";
        return 0;
    }
    TWaylandSession session(std::move(wayland), signals);
    return session.Run();
}
