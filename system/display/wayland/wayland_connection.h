// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One global the compositor announces: its name for binding, its interface and version.
struct TWaylandGlobal {
    std::uint32_t Name = 0;
    std::string Interface;
    std::uint32_t Version = 0;
};

// Told of globals that come and go after the connection opened (outputs plugged in and out).
class TWaylandGlobalsWatcher {
  public:
    virtual ~TWaylandGlobalsWatcher() = default;
    virtual void GlobalAdded(const TWaylandGlobal& global) = 0;
    virtual void GlobalRemoved(std::uint32_t name) = 0;
};

// The connection to the Wayland display WAYLAND_DISPLAY names, with the compositor's globals.
class TWaylandConnection {
  public:
    // Null when no compositor answers.
    static std::unique_ptr<TWaylandConnection> Open();
    ~TWaylandConnection();
    TWaylandConnection(const TWaylandConnection&) = delete;
    TWaylandConnection& operator=(const TWaylandConnection&) = delete;

    wl_display* Display() const { return display_; }
    int Descriptor() const { return wl_display_get_fd(display_); }
    const std::vector<TWaylandGlobal>& Globals() const { return globals_; }
    const TWaylandGlobal* Find(const wl_interface& interface) const;
    // The global bound at the lower of its own version and `version`.
    void* Bind(const TWaylandGlobal& global, const wl_interface& interface,
               std::uint32_t version) const;
    // The first global of the interface, bound; null when the compositor offers none.
    template <typename Proxy>
    Proxy* BindFirst(const wl_interface& interface, std::uint32_t version) const {
        const TWaylandGlobal* global = Find(interface);
        return global ? static_cast<Proxy*>(Bind(*global, interface, version)) : nullptr;
    }
    void SetWatcher(TWaylandGlobalsWatcher* watcher) { watcher_ = watcher; }

    // The loop's two steps around its wait: before it, everything queued is handled and the
    // requests are sent; after it, what arrived is read (when `readable`) and handled. Both
    // are false once the connection is lost.
    bool PrepareWait();
    bool FinishWait(bool readable);
    // Waits until the compositor has handled every request sent so far.
    bool Roundtrip();
    bool Lost() const { return wl_display_get_error(display_) != 0; }

  private:
    explicit TWaylandConnection(wl_display* display);
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_display* display_;
    wl_registry* registry_ = nullptr;
    std::vector<TWaylandGlobal> globals_;
    TWaylandGlobalsWatcher* watcher_ = nullptr;
};
