// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>

struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;
class TWaylandConnection;

// The compositor's word that the user has been idle for the delay, and that they are back: the
// standard idle notifier when offered, else KDE's older idle protocol (all that some wlroots
// compositors have). A delay of 0 watches nothing, as the X server's saver is off at 0.
class TWaylandIdle {
  public:
    enum class Change { kIdle, kBack };

    TWaylandIdle(const TWaylandConnection& wayland, std::function<void(Change)> changed);
    ~TWaylandIdle();
    TWaylandIdle(const TWaylandIdle&) = delete;
    TWaylandIdle& operator=(const TWaylandIdle&) = delete;

    // False when the compositor offers neither protocol (or no seat).
    bool Offered() const { return seat_ != nullptr && (notifier_ || kdeIdle_); }
    void SetDelay(int seconds);

  private:
    void StopWatching();
    void Changed(Change change);
    static void OnIdled(void* data, ext_idle_notification_v1*);
    static void OnResumed(void* data, ext_idle_notification_v1*);
    static void OnKdeIdle(void* data, org_kde_kwin_idle_timeout*);
    static void OnKdeResumed(void* data, org_kde_kwin_idle_timeout*);

    std::function<void(Change)> changed_;
    wl_seat* seat_ = nullptr;
    ext_idle_notifier_v1* notifier_ = nullptr;
    org_kde_kwin_idle* kdeIdle_ = nullptr;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    bool idle_ = false;
    std::optional<int> pendingDelay_;  // a new delay set while the user was away
};
