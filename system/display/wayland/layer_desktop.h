// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "system/display/desktop_delivery.h"
#include "system/display/wayland/wayland_connection.h"

struct wl_compositor;
struct wl_shm;
struct wp_viewporter;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
class TOutputSurface;

// The desktop on a compositor with layer surfaces: one surface per output on the bottom layer
// (under the windows, over any background client), anchored to every edge, the composed picture
// in a buffer of the output's device pixels. Outputs that come get a surface and the last
// picture; outputs that go lose theirs. A new picture replaces the old one in a single commit
// per output, so nothing else shows in between.
class TLayerShellDesktop : public TDesktopDelivery, private TWaylandGlobalsWatcher {
  public:
    // True when the compositor offers layer surfaces, a compositor and shared memory.
    static bool Offered(const TWaylandConnection& wayland);
    // Null when it does not.
    static std::unique_ptr<TLayerShellDesktop> Make(std::shared_ptr<TWaylandConnection> wayland);
    ~TLayerShellDesktop() override;

    std::string Name() const override { return "wayland"; }
    void ShowDesktop(const TDesktopScene& scene) override;

    // What the session's checks read: outputs with a surface, buffers held.
    std::size_t SurfaceCount() const { return surfaces_.size(); }
    std::size_t BufferCount() const;

  private:
    friend class TOutputSurface;
    explicit TLayerShellDesktop(std::shared_ptr<TWaylandConnection> wayland);
    void GlobalAdded(const TWaylandGlobal& global) override;
    void GlobalRemoved(std::uint32_t name) override;
    void Paint(TOutputSurface& surface);

    struct TPicture {
        TDesktopDescription Description;
        std::optional<TRaster> Wallpaper;
    };

    std::shared_ptr<TWaylandConnection> wayland_;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_layer_shell_v1* layers_ = nullptr;
    wp_viewporter* viewporter_ = nullptr;
    zxdg_output_manager_v1* places_ = nullptr;
    std::vector<std::unique_ptr<TOutputSurface>> surfaces_;
    std::optional<TPicture> picture_;
};
