// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/wayland/layer_desktop.h"

#include <wayland/viewporter-client.h>
#include <wayland/wlr-layer-shell-client.h>
#include <wayland/xdg-output-client.h>

#include <algorithm>
#include <cmath>

#include "system/display/display_report.h"
#include "system/display/wayland/output_picture.h"
#include "system/display/wayland/shm_buffer.h"
#include "system/display/wayland/wayland_output.h"

namespace {

// The compositor's versions this client knows; a compositor's lower ones are taken as they are.
constexpr std::uint32_t kCompositorVersion = 4;  // damage in buffer pixels
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kOutputVersion = 4;
constexpr std::uint32_t kOutputPlacesVersion = 3;
// The buffer on the screen and one to draw the next picture in while the compositor reads it.
constexpr std::size_t kBuffersKept = 2;

}  // namespace

// One output's layer surface and the buffers shown on it.
class TOutputSurface {
  public:
    TOutputSurface(TLayerShellDesktop& desktop, std::uint32_t globalName, wl_output* output)
        : desktop_(desktop),
          globalName_(globalName),
          output_(output, desktop.places_, [this](TWaylandOutput&) { OutputDescribed(); }) {}

    // The buffers go after the surface that shows them (they are the last members).
    ~TOutputSurface() {
        if (layer_ != nullptr) {
            zwlr_layer_surface_v1_destroy(layer_);
        }
        if (viewport_ != nullptr) {
            wp_viewport_destroy(viewport_);
        }
        if (surface_ != nullptr) {
            wl_surface_destroy(surface_);
        }
    }

    std::uint32_t GlobalName() const { return globalName_; }
    std::size_t BufferCount() const { return buffers_.size(); }
    bool Configured() const { return width_ > 0 && height_ > 0; }

    // The output as the surface shows it: the configured size, in as many device pixels as the
    // output has for it (its own when the two agree).
    TOutputPlace ShownPlace() const {
        TOutputPlace place = output_.Place();
        if (place.LogicalWidth != width_ || place.LogicalHeight != height_) {
            const double scale = place.LogicalWidth > 0
                                     ? static_cast<double>(place.PixelWidth) / place.LogicalWidth
                                     : 1.0;
            place.PixelWidth = static_cast<int>(std::lround(width_ * scale));
            place.PixelHeight = static_cast<int>(std::lround(height_ * scale));
            place.LogicalWidth = width_;
            place.LogicalHeight = height_;
        }
        return place;
    }

    // A buffer of the size not held by the compositor: a spare one, else a new one.
    TShmBuffer* FreeBuffer(int width, int height) {
        std::erase_if(buffers_, [&](const auto& buffer) {
            return !buffer->Busy() && (buffer->Width() != width || buffer->Height() != height);
        });
        for (const auto& buffer : buffers_) {
            if (!buffer->Busy()) {
                return buffer.get();
            }
        }
        if (buffers_.size() >= kBuffersKept + 1) {
            // The compositor holds on to all of them: the oldest goes, the newest stays shown.
            buffers_.erase(buffers_.begin());
        }
        std::unique_ptr<TShmBuffer> made = TShmBuffer::Make(desktop_.shm_, width, height);
        if (!made) {
            return nullptr;
        }
        buffers_.push_back(std::move(made));
        return buffers_.back().get();
    }

    void Show(TShmBuffer& buffer) {
        wl_surface_attach(surface_, buffer.Buffer(), 0, 0);
        if (viewport_ != nullptr) {
            wp_viewport_set_destination(viewport_, width_, height_);
        } else {
            wl_surface_set_buffer_scale(surface_, CellSizeOf(output_.Place()));
        }
        if (wl_surface_get_version(surface_) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
            wl_surface_damage_buffer(surface_, 0, 0, buffer.Width(), buffer.Height());
        } else {
            wl_surface_damage(surface_, 0, 0, width_, height_);
        }
        wl_surface_commit(surface_);
        buffer.MarkAttached();
        // The shown buffer stays last, so that a spare one is always drawn into first.
        const auto shown = std::find_if(buffers_.begin(), buffers_.end(),
                                        [&](const auto& held) { return held.get() == &buffer; });
        std::rotate(shown, shown + 1, buffers_.end());
    }

  private:
    void OutputDescribed() {
        if (surface_ == nullptr) {
            MakeSurface();
        } else if (Configured()) {
            // A new mode or scale: the compositor configures a new size when it changes; the
            // same size in other device pixels is drawn again here.
            desktop_.Paint(*this);
        }
    }

    void MakeSurface() {
        surface_ = wl_compositor_create_surface(desktop_.compositor_);
        if (desktop_.viewporter_ != nullptr) {
            viewport_ = wp_viewporter_get_viewport(desktop_.viewporter_, surface_);
        }
        // Nothing of the pointer or keyboard goes to the desktop: an empty input region.
        wl_region* none = wl_compositor_create_region(desktop_.compositor_);
        wl_surface_set_input_region(surface_, none);
        wl_region_destroy(none);
        layer_ = zwlr_layer_shell_v1_get_layer_surface(desktop_.layers_, surface_, output_.Output(),
                                                       ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM, "desktop");
        static const zwlr_layer_surface_v1_listener listener = {&TOutputSurface::OnConfigure,
                                                                &TOutputSurface::OnClosed};
        zwlr_layer_surface_v1_add_listener(layer_, &listener, this);
        zwlr_layer_surface_v1_set_anchor(
            layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                        ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
        wl_surface_commit(surface_);
    }

    static void OnConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                            std::uint32_t width, std::uint32_t height) {
        auto& self = *static_cast<TOutputSurface*>(data);
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        const bool resized =
            static_cast<int>(width) != self.width_ || static_cast<int>(height) != self.height_;
        self.width_ = static_cast<int>(width);
        self.height_ = static_cast<int>(height);
        if (resized || self.buffers_.empty()) {
            self.desktop_.Paint(self);
        } else {
            // The compositor wants an answer to each configure: the same picture again.
            wl_surface_commit(self.surface_);
        }
    }

    // The compositor took the surface away (its output goes): nothing is drawn there any more.
    static void OnClosed(void* data, zwlr_layer_surface_v1*) {
        auto& self = *static_cast<TOutputSurface*>(data);
        self.width_ = 0;
        self.height_ = 0;
    }

    TLayerShellDesktop& desktop_;
    std::uint32_t globalName_;
    TWaylandOutput output_;
    wl_surface* surface_ = nullptr;
    wp_viewport* viewport_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::unique_ptr<TShmBuffer>> buffers_;
};

bool TLayerShellDesktop::Offered(const TWaylandConnection& wayland) {
    return wayland.Find(zwlr_layer_shell_v1_interface) != nullptr &&
           wayland.Find(wl_compositor_interface) != nullptr &&
           wayland.Find(wl_shm_interface) != nullptr;
}

std::unique_ptr<TLayerShellDesktop> TLayerShellDesktop::Make(
    std::shared_ptr<TWaylandConnection> wayland) {
    if (!wayland || !Offered(*wayland)) {
        return nullptr;
    }
    std::unique_ptr<TLayerShellDesktop> desktop(new TLayerShellDesktop(std::move(wayland)));
    // The outputs describe themselves, their surfaces are made and configured: after these two
    // rounds every output has its size and the first picture can be shown.
    desktop->wayland_->Roundtrip();
    desktop->wayland_->Roundtrip();
    return desktop;
}

TLayerShellDesktop::TLayerShellDesktop(std::shared_ptr<TWaylandConnection> wayland)
    : wayland_(std::move(wayland)) {
    compositor_ = wayland_->BindFirst<wl_compositor>(wl_compositor_interface, kCompositorVersion);
    shm_ = wayland_->BindFirst<wl_shm>(wl_shm_interface, 1);
    layers_ =
        wayland_->BindFirst<zwlr_layer_shell_v1>(zwlr_layer_shell_v1_interface, kLayerShellVersion);
    viewporter_ = wayland_->BindFirst<wp_viewporter>(wp_viewporter_interface, 1);
    places_ = wayland_->BindFirst<zxdg_output_manager_v1>(zxdg_output_manager_v1_interface,
                                                          kOutputPlacesVersion);
    for (const TWaylandGlobal& global : wayland_->Globals()) {
        GlobalAdded(global);
    }
    wayland_->SetWatcher(this);
}

TLayerShellDesktop::~TLayerShellDesktop() {
    wayland_->SetWatcher(nullptr);
    surfaces_.clear();
    if (places_ != nullptr) {
        zxdg_output_manager_v1_destroy(places_);
    }
    if (viewporter_ != nullptr) {
        wp_viewporter_destroy(viewporter_);
    }
    if (layers_ != nullptr) {
        if (zwlr_layer_shell_v1_get_version(layers_) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
            zwlr_layer_shell_v1_destroy(layers_);
        } else {
            wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layers_));
        }
    }
    wl_shm_destroy(shm_);
    wl_compositor_destroy(compositor_);
    // What the compositor is still told goes out before the connection may close.
    wl_display_flush(wayland_->Display());
}

std::size_t TLayerShellDesktop::BufferCount() const {
    std::size_t count = 0;
    for (const auto& surface : surfaces_) {
        count += surface->BufferCount();
    }
    return count;
}

void TLayerShellDesktop::GlobalAdded(const TWaylandGlobal& global) {
    if (global.Interface != wl_output_interface.name) {
        return;
    }
    auto* output =
        static_cast<wl_output*>(wayland_->Bind(global, wl_output_interface, kOutputVersion));
    surfaces_.push_back(std::make_unique<TOutputSurface>(*this, global.Name, output));
}

void TLayerShellDesktop::GlobalRemoved(std::uint32_t name) {
    std::erase_if(surfaces_, [&](const auto& surface) { return surface->GlobalName() == name; });
}

void TLayerShellDesktop::ShowDesktop(const TDesktopScene& scene) {
    picture_ = TPicture{scene.Description, std::nullopt};
    if (scene.Wallpaper != nullptr) {
        picture_->Wallpaper = *scene.Wallpaper;
    }
    for (const auto& surface : surfaces_) {
        Paint(*surface);
    }
}

void TLayerShellDesktop::Paint(TOutputSurface& surface) {
    if (!picture_ || !surface.Configured()) {
        return;
    }
    const TOutputPlace place = surface.ShownPlace();
    TShmBuffer* buffer = surface.FreeBuffer(place.PixelWidth, place.PixelHeight);
    if (buffer == nullptr) {
        ReportDisplayProblem("no shared memory for the desktop picture of an output");
        return;
    }
    DrawOutputPicture(picture_->Description, picture_->Wallpaper ? &*picture_->Wallpaper : nullptr,
                      place, buffer->Pixels(), static_cast<std::size_t>(buffer->Stride()));
    surface.Show(*buffer);
}
