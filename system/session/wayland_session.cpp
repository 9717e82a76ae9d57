// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/wayland_session.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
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
#include "system/session/burst_coalescer.h"
#include "system/session/child_processes.h"
#include "system/session/directory_watch.h"
#include "system/session/runtime_claim.h"
#include "system/session/saver_runner.h"
#include "system/session/session_parts.h"
#include "system/session/session_settings.h"
#include "system/session/session_signals.h"
#include "system/session/wayland_idle.h"
#include "system/settings_choice.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string WaylandDisplayName() {
    const std::string name = Environment("WAYLAND_DISPLAY");
    return name.empty() ? "wayland-0" : name;
}

// A desktop with a delivery of its own (GNOME, Plasma, ...) draws its background itself.
bool DesktopDrawsItself() {
    const std::vector<std::string> chosen = ChosenDesktops(DesktopEnvironmentOf({}));
    return std::any_of(chosen.begin(), chosen.end(),
                       [](const std::string& name) { return name != "x11" && name != "portal"; });
}

class TWaylandSession {
  public:
    TWaylandSession(std::shared_ptr<TWaylandConnection> wayland, TSessionSignals& signals)
        : wayland_(std::move(wayland)),
          signals_(signals),
          settings_(ReadSessionSettings()),
          saverRunner_(children_, kSaverGrace, kSaverKillAfter),
          changes_(kBurstQuiet, kBurstLongest),
          watch_(FollowedDirectories) {
        // Settings nobody chose change nothing: the compositor's own background stays.
        if (SettingsChosen()) {
            TakeEffect(/*atLogin=*/true);
        } else {
            ReportSettingsNotChosen();
        }
    }

    int Run() {
        for (;;) {
            if (!wayland_->PrepareWait()) {
                return Lost();
            }
            pollfd watched[] = {{wayland_->Descriptor(), POLLIN, 0},
                                {signals_.Descriptor(), POLLIN, 0},
                                {watch_.Descriptor(), POLLIN, 0}};
            const int polled = poll(watched, std::size(watched), PollTimeout());
            if (polled < 0 && errno != EINTR) {
                wayland_->FinishWait(false);
                std::cerr << "backdrop-session: cannot wait for events\n";
                return 1;
            }
            if (!wayland_->FinishWait(polled > 0 && watched[0].revents != 0)) {
                return Lost();
            }
            if ((watched[1].revents & POLLIN) != 0 && !HandleSignals()) {
                saverRunner_.EndRunningSaver();
                return 0;
            }
            const auto now = Clock::now();
            if ((watched[2].revents & POLLIN) != 0 && watch_.TakeChanges()) {
                changes_.NoteChange(now);
            }
            if (changes_.TakeFinishedBurst(now)) {
                FollowChanges();
            }
            saverRunner_.RunDue(now);
        }
    }

  private:
    int Lost() {
        saverRunner_.EndRunningSaver();
        std::cerr << "backdrop-session: the Wayland display " << WaylandDisplayName()
                  << " went away\n";
        return 0;
    }

    int PollTimeout() const {
        std::optional<Clock::time_point> next = changes_.Deadline();
        if (const auto saver = saverRunner_.Deadline()) {
            next = next ? std::min(*next, *saver) : *saver;
        }
        if (!next) {
            return -1;
        }
        const auto wait = std::chrono::ceil<milliseconds>(*next - Clock::now()).count();
        return static_cast<int>(std::clamp<long long>(wait, 0, 60'000));
    }

    // False on SIGTERM or SIGINT.
    bool HandleSignals() {
        for (auto kind = signals_.Take(); kind != TSessionSignals::Kind::kNone;
             kind = signals_.Take()) {
            if (kind == TSessionSignals::Kind::kEnd) {
                return false;
            }
            for (const pid_t ended : children_.TakeEnded()) {
                saverRunner_.ChildEnded(ended, Clock::now());
            }
        }
        return true;
    }

    // The saver under the same rules as on X: one at a time, asked to end after the grace
    // time once the user is back, killed when it does not.
    void IdleChanged(TWaylandIdle::Change change) {
        const auto now = Clock::now();
        if (change == TWaylandIdle::Change::kIdle) {
            saverRunner_.Activate(SaverCommandLineEnteringProfileDirectory(settings_.ScreenSaver),
                                  now);
        } else {
            saverRunner_.Deactivate(now);
        }
    }

    // The surfaces are made when the settings first take effect, not before.
    void TakeEffect(bool atLogin) {
        inForce_ = true;
        StartOwnDisplay(TLayerShellDesktop::Make(wayland_));
        idle_.emplace(*wayland_, [this](TWaylandIdle::Change change) { IdleChanged(change); });
        if (idle_->Offered()) {
            idle_->SetDelay(settings_.ScreenSaveTimeOut);
        } else {
            std::cerr << "backdrop-session: the Wayland compositor tells no idle time (neither "
                         "ext_idle_notifier_v1 nor org_kde_kwin_idle); no screen saver starts\n";
        }
        if (atLogin) {
            RestoreAtLogin(settings_.ScreenSaveTimeOut, settings_.CursorBlinkRate);
        } else {
            PaintDesktop();
        }
    }

    void FollowChanges() {
        if (!inForce_) {
            if (SettingsChosen()) {
                settings_ = ReadSessionSettings();
                TakeEffect(/*atLogin=*/false);
            }
            return;
        }
        const TSessionSettings now = ReadSessionSettings();
        const TSettingsChanges changes = ChangesBetween(settings_, now);
        settings_ = now;
        if (changes.Desktop) {
            PaintDesktop();
        }
        if (changes.ScreenSaveTimeOut) {
            idle_->SetDelay(now.ScreenSaveTimeOut);
        }
    }

    std::shared_ptr<TWaylandConnection> wayland_;
    TSessionSignals& signals_;
    TSessionSettings settings_;
    TChildProcesses children_;
    TScreenSaverRunner saverRunner_;
    std::optional<TWaylandIdle> idle_;
    TBurstCoalescer changes_;
    TDirectoryWatch watch_;
    bool inForce_ = false;
};

}  // namespace

bool IsWaylandSession() {
    return Environment("XDG_SESSION_TYPE") == "wayland" || !Environment("WAYLAND_DISPLAY").empty();
}

std::optional<int> RunWaylandSession(TSessionSignals& signals) {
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
    const std::string display = std::filesystem::path(WaylandDisplayName()).filename();
    const TRuntimeClaim claim("backdrop-session-" + display);
    if (claim.Result() == TRuntimeClaim::Outcome::kHeldByOther) {
        std::cerr << "backdrop-session: already running on Wayland display " << display << "\n";
        return 0;
    }
    TWaylandSession session(std::move(wayland), signals);
    return session.Run();
}
