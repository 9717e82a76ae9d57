// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/xfce_redraws.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "system/display/delivery_round.h"
#include "system/display/x_root_delivery.h"

namespace {

// Far longer than the desktop program takes to load and draw a screen's picture, even on a busy
// machine; never more than half of what is left of the change's bound, so the settings still
// reach it.
constexpr std::chrono::milliseconds kLongestRedraw{1000};

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

}  // namespace

// A null x_ means that nothing is watched. Each failure here leaves it null, and then
// CurrentWorkspace() answers 0 while Forget() and Wait() return at once.
TXfceRedraws::TXfceRedraws(bool desktopRuns) {
    if (!desktopRuns || !HasDisplay()) {
        return;
    }
    x_ = TXConnection::Open();
    const xcb_screen_t* screen = x_ ? x_->DefaultScreen() : nullptr;
    if (screen == nullptr) {
        x_.reset();
        return;
    }
    root_ = screen->root;
    rootPixmap_ = x_->Atom(kRootPixmapProperty);
    ourPainting_ = x_->Atom(kOurPaintingProperty);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(x_->Get(), root_, XCB_CW_EVENT_MASK, &events);
    if (rootPixmap_ == XCB_ATOM_NONE || !x_->Sync()) {
        x_.reset();
    }
}

TXfceRedraws::~TXfceRedraws() = default;

int TXfceRedraws::CurrentWorkspace() const {
    if (!x_) {
        return 0;
    }
    xcb_connection_t* connection = x_->Get();
    const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root_, x_->Atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL,
                         0, 1),
        nullptr));
    // An absent property comes back with format 0. This check keeps the four-byte copy below
    // within the data the reply really holds.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) {
        return 0;
    }
    std::uint32_t workspace = 0;
    std::memcpy(&workspace, xcb_get_property_value(reply.get()), sizeof workspace);
    // The cap keeps the cast in range: 0xFFFFFFFF becomes 1000, which is above the highest
    // workspace ShowDesktop writes (99), so no change is waited for.
    return static_cast<int>(std::min<std::uint32_t>(workspace, 1000));
}

void TXfceRedraws::Forget() {
    if (!x_) {
        return;
    }
    // Syncing comes before emptying the queue; the other way round, notices brought in by the sync
    // would stay queued and could end the next Wait() too early.
    x_->Sync();
    while (x_->PollForEvent()) {
    }
}

bool TXfceRedraws::NamesItsOwnDrawing() const {
    const std::optional<xcb_pixmap_t> shown = PixmapProperty(*x_, root_, rootPixmap_);
    // Our own painting of the root is no drawing of the desktop program's.
    return shown &&
           (ourPainting_ == XCB_ATOM_NONE || PixmapProperty(*x_, root_, ourPainting_) != shown);
}

void TXfceRedraws::Wait() {
    if (!x_) {
        return;
    }
    // With 600 ms left for the delivery the wait lasts at most 150 ms more than half of that
    // bound's half would suggest: it is simply 300 ms, and with 5 s left it is the full 1000 ms.
    const auto deadline =
        std::chrono::steady_clock::now() + std::min(kLongestRedraw, DeliveryTimeLeft() / 2);
    pollfd readable{xcb_get_file_descriptor(x_->Get()), POLLIN, 0};
    while (x_->Usable()) {
        // xcb may already have read events from the socket into its own queue. Polling before the
        // queue is empty could sleep until the deadline with the awaited notice in hand.
        while (const TReply<xcb_generic_event_t> event = x_->PollForEvent()) {
            // The top bit only marks an event sent by another client, so it is masked off before
            // the type is compared.
            if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
                continue;
            }
            const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(*event);
            if (change.window == root_ && change.atom == rootPixmap_ &&
                change.state == XCB_PROPERTY_NEW_VALUE && NamesItsOwnDrawing()) {
                return;
            }
        }
        // Worked out anew each round, so that unrelated property changes on the root cannot
        // stretch the wait.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) {
            return;
        }
    }
}
