// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/wayland/wayland_connection.h"

#include <algorithm>
#include <cerrno>

// Opens the display connection, keeps a current list of the compositor's globals and splits
// waiting for events into two halves around an outside poll. Open's round trip fills the list
// before the caller gets the connection; later changes come through the same callbacks during
// dispatch and go on to the watcher, if one is set. A PrepareWait that returned true must be
// followed by FinishWait, which reads or cancels.
std::unique_ptr<TWaylandConnection> TWaylandConnection::Open() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TWaylandConnection> connection(new TWaylandConnection(display));
    if (!connection->Roundtrip()) {
        return nullptr;
    }
    return connection;
}

TWaylandConnection::TWaylandConnection(wl_display* display) : display_(display) {
    static const wl_registry_listener listener = {&TWaylandConnection::OnGlobal,
                                                  &TWaylandConnection::OnGlobalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
}

TWaylandConnection::~TWaylandConnection() {
    wl_registry_destroy(registry_);
    wl_display_disconnect(display_);
}

// The first announced match wins. The pointer leads into globals_, so it holds only until a global
// is added or removed.
const TWaylandGlobal* TWaylandConnection::Find(const wl_interface& interface) const {
    const auto found = std::find_if(globals_.begin(), globals_.end(), [&](const auto& global) {
        return global.Interface == interface.name;
    });
    return found == globals_.end() ? nullptr : &*found;
}

void* TWaylandConnection::Bind(const TWaylandGlobal& global, const wl_interface& interface,
                               std::uint32_t version) const {
    // Binding above the announced version is a protocol error. With 6 announced, 4 asked for and 5
    // known to the library, 4 is bound.
    const std::uint32_t chosen =
        std::min({global.Version, version, static_cast<std::uint32_t>(interface.version)});
    return wl_registry_bind(registry_, global.Name, &interface, chosen);
}

void TWaylandConnection::OnGlobal(void* data, wl_registry*, std::uint32_t name,
                                  const char* interface, std::uint32_t version) {
    auto& self = *static_cast<TWaylandConnection*>(data);
    self.globals_.push_back({name, interface, version});
    if (self.watcher_ != nullptr) {
        self.watcher_->GlobalAdded(self.globals_.back());
    }
}

void TWaylandConnection::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto& self = *static_cast<TWaylandConnection*>(data);
    // Erased before the watcher hears of it, so Find no longer returns the global during
    // GlobalRemoved.
    std::erase_if(self.globals_, [&](const auto& global) { return global.Name == name; });
    if (self.watcher_ != nullptr) {
        self.watcher_->GlobalRemoved(name);
    }
}

bool TWaylandConnection::PrepareWait() {
    // Preparing fails while events are still queued, so they are dispatched first; requests made
    // by their handlers then go out with the flush below.
    while (wl_display_prepare_read(display_) != 0) {
        if (wl_display_dispatch_pending(display_) < 0) {
            return false;
        }
    }
    // A full socket (EAGAIN) is sent on the next round; anything else is a lost connection.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) {
        // A prepared read must be ended on every path, or other threads reading this display would
        // wait for it.
        wl_display_cancel_read(display_);
        return false;
    }
    return true;
}

bool TWaylandConnection::FinishWait(bool readable) {
    if (readable) {
        if (wl_display_read_events(display_) < 0) {
            return false;
        }
    } else {
        wl_display_cancel_read(display_);
    }
    // Reading only queues the events; their callbacks run here.
    return wl_display_dispatch_pending(display_) >= 0 && !Lost();
}

bool TWaylandConnection::Roundtrip() {
    return wl_display_roundtrip(display_) >= 0;
}
