// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/wayland_idle.h"

#include <wayland/ext-idle-notify-client.h>
#include <wayland/kde-idle-client.h>

#include <utility>

#include "system/display/wayland/wayland_connection.h"

// Turns either of two idle protocols into one callback that says the user went idle or came back.
// The constructor binds a seat and one notifier, and SetDelay replaces the current watch with a
// new one. The compositor's events reach static handlers, which find the object through the data
// pointer and pass to Changed; it records the state, runs the callback and then applies any delay
// held back meanwhile. The watches hold a raw pointer to this object, so it must stay alive while
// they exist.
TWaylandIdle::TWaylandIdle(const TWaylandConnection& wayland, std::function<void(Change)> changed)
    : changed_(std::move(changed)) {
    seat_ = wayland.BindFirst<wl_seat>(wl_seat_interface, 1);
    notifier_ = wayland.BindFirst<ext_idle_notifier_v1>(ext_idle_notifier_v1_interface, 1);
    if (notifier_ == nullptr) {
        kdeIdle_ = wayland.BindFirst<org_kde_kwin_idle>(org_kde_kwin_idle_interface, 1);
    }
}

TWaylandIdle::~TWaylandIdle() {
    // The watch goes first, before the notifier and seat it was made from.
    StopWatching();
    if (notifier_ != nullptr) {
        ext_idle_notifier_v1_destroy(notifier_);
    }
    if (kdeIdle_ != nullptr) {
        org_kde_kwin_idle_destroy(kdeIdle_);  // the proxy only: the protocol has no request
    }
    if (seat_ != nullptr) {
        // The release request exists only from a later seat version; on an older seat just the
        // client's proxy is destroyed.
        if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) {
            wl_seat_release(seat_);
        } else {
            wl_seat_destroy(seat_);
        }
    }
}

void TWaylandIdle::StopWatching() {
    if (notification_ != nullptr) {
        ext_idle_notification_v1_destroy(notification_);
        notification_ = nullptr;
    }
    if (kdeTimeout_ != nullptr) {
        org_kde_kwin_idle_timeout_release(kdeTimeout_);
        kdeTimeout_ = nullptr;
    }
}

void TWaylandIdle::SetDelay(int seconds) {
    // Only the last delay set while the user is away survives: 300 and then 600 leaves 600.
    if (idle_) {
        // A new watch would never say that the user came back: it waits for that.
        pendingDelay_ = seconds;
        return;
    }
    // Comes before the test for zero, so that a delay of 0 switches off a watch already running.
    StopWatching();
    if (seconds <= 0 || !Offered()) {
        return;
    }
    // The delay is positive here, so the cast keeps its value. The largest timeout
    // ReadSessionSettings gives, 65535 seconds, becomes 65,535,000 and fits in 32 bits.
    const auto milliseconds = static_cast<std::uint32_t>(seconds) * 1000u;
    if (notifier_ != nullptr) {
        // Static because libwayland keeps the pointer to the listener rather than a copy.
        static const ext_idle_notification_v1_listener listener = {&TWaylandIdle::OnIdled,
                                                                   &TWaylandIdle::OnResumed};
        notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_, milliseconds, seat_);
        ext_idle_notification_v1_add_listener(notification_, &listener, this);
    } else {
        static const org_kde_kwin_idle_timeout_listener listener = {&TWaylandIdle::OnKdeIdle,
                                                                    &TWaylandIdle::OnKdeResumed};
        kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_, seat_, milliseconds);
        org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &listener, this);
    }
}

void TWaylandIdle::Changed(Change change) {
    // Set before the callback, so a SetDelay called from inside it is held back on kIdle and takes
    // effect at once on kBack.
    idle_ = change == Change::kIdle;
    changed_(change);
    if (!idle_ && pendingDelay_) {
        const int seconds = *pendingDelay_;
        pendingDelay_.reset();
        SetDelay(seconds);
    }
}

void TWaylandIdle::OnIdled(void* data, ext_idle_notification_v1*) {
    static_cast<TWaylandIdle*>(data)->Changed(Change::kIdle);
}

// Changed may destroy the notification this event came from when a held-back delay is applied, so
// nothing may use it afterwards.
void TWaylandIdle::OnResumed(void* data, ext_idle_notification_v1*) {
    static_cast<TWaylandIdle*>(data)->Changed(Change::kBack);
}

void TWaylandIdle::OnKdeIdle(void* data, org_kde_kwin_idle_timeout*) {
    static_cast<TWaylandIdle*>(data)->Changed(Change::kIdle);
}

void TWaylandIdle::OnKdeResumed(void* data, org_kde_kwin_idle_timeout*) {
    static_cast<TWaylandIdle*>(data)->Changed(Change::kBack);
}
