// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/wayland/wayland_output.h"

#include <wayland/xdg-output-client.h>

#include <utility>

// Collects what the compositor sends about one output and hands it on once it is complete. The
// constructor registers listeners with this object as their data; events arrive later, while the
// display's queue is dispatched, and each handler casts the data back to the object. The geometry,
// mode, scale and logical handlers only store values, while the two done handlers go through
// Described, which decides whether to call changed_. Place computes its result from whatever is
// stored at that moment.
TWaylandOutput::TWaylandOutput(wl_output* output, zxdg_output_manager_v1* places,
                               std::function<void(TWaylandOutput&)> changed)
    : output_(output), changed_(std::move(changed)) {
    // Static because libwayland keeps the pointer to the table instead of copying it. The entries
    // must stay in the order of the protocol's events.
    static const wl_output_listener listener = {
        &TWaylandOutput::OnGeometry, &TWaylandOutput::OnMode, &TWaylandOutput::OnDone,
        &TWaylandOutput::OnScale,    &TWaylandOutput::OnName, &TWaylandOutput::OnDescription};
    wl_output_add_listener(output_, &listener, this);
    if (places != nullptr) {
        static const zxdg_output_v1_listener placeListener = {
            &TWaylandOutput::OnLogicalPosition, &TWaylandOutput::OnLogicalSize,
            &TWaylandOutput::OnPlaceDone, &TWaylandOutput::OnPlaceName,
            &TWaylandOutput::OnPlaceDescription};
        place_ = zxdg_output_manager_v1_get_xdg_output(places, output_);
        zxdg_output_v1_add_listener(place_, &placeListener, this);
    }
}

TWaylandOutput::~TWaylandOutput() {
    // Destroying the proxies also ends the events that would reach this object through its raw
    // pointer.
    if (place_ != nullptr) {
        zxdg_output_v1_destroy(place_);
    }
    // The release request tells the compositor that the output is no longer used. A proxy bound at
    // a lower version lacks that request, so only the client's side is destroyed.
    if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(output_);
    } else {
        wl_output_destroy(output_);
    }
}

TOutputPlace TWaylandOutput::Place() const {
    // The mode is the panel's own size; a quarter turn swaps it on the screen.
    const bool turned = (transform_ & 1) != 0;
    TOutputPlace place;
    place.PixelWidth = turned ? modeHeight_ : modeWidth_;
    place.PixelHeight = turned ? modeWidth_ : modeHeight_;
    // Until a positive logical size has arrived, the wl_output's own position and scale serve
    // instead.
    if (place_ != nullptr && logicalWidth_ > 0 && logicalHeight_ > 0) {
        place.X = logicalX_;
        place.Y = logicalY_;
        place.LogicalWidth = logicalWidth_;
        place.LogicalHeight = logicalHeight_;
    } else {
        place.X = x_;
        place.Y = y_;
        // With a 3840x2160 mode, transform 1 and scale 2, the pixels are 2160x3840 and the logical
        // size 1080x1920. The division drops any remainder.
        place.LogicalWidth = place.PixelWidth / scale_;
        place.LogicalHeight = place.PixelHeight / scale_;
    }
    return place;
}

void TWaylandOutput::OnGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y,
                                std::int32_t, std::int32_t, std::int32_t, const char*, const char*,
                                std::int32_t transform) {
    auto& self = *static_cast<TWaylandOutput*>(data);
    self.x_ = x;
    self.y_ = y;
    self.transform_ = transform;
}

void TWaylandOutput::OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                            std::int32_t height, std::int32_t) {
    // A compositor may list modes that are not in use; those must not overwrite the current size.
    if ((flags & WL_OUTPUT_MODE_CURRENT) != 0) {
        auto& self = *static_cast<TWaylandOutput*>(data);
        self.modeWidth_ = width;
        self.modeHeight_ = height;
    }
}

void TWaylandOutput::OnScale(void* data, wl_output*, std::int32_t factor) {
    // Keeps scale_ at 1 or more, since Place divides by it.
    static_cast<TWaylandOutput*>(data)->scale_ = factor > 0 ? factor : 1;
}

void TWaylandOutput::OnDone(void* data, wl_output*) {
    auto& self = *static_cast<TWaylandOutput*>(data);
    self.outputDone_ = true;
    self.Described();
}

void TWaylandOutput::OnLogicalPosition(void* data, zxdg_output_v1*, std::int32_t x,
                                       std::int32_t y) {
    auto& self = *static_cast<TWaylandOutput*>(data);
    self.logicalX_ = x;
    self.logicalY_ = y;
}

void TWaylandOutput::OnLogicalSize(void* data, zxdg_output_v1*, std::int32_t width,
                                   std::int32_t height) {
    auto& self = *static_cast<TWaylandOutput*>(data);
    self.logicalWidth_ = width;
    self.logicalHeight_ = height;
}

// Since version 3 the xdg-output's changes end with the wl_output's done; its own done is kept
// for older compositors.
void TWaylandOutput::OnPlaceDone(void* data, zxdg_output_v1*) {
    auto& self = *static_cast<TWaylandOutput*>(data);
    self.placeDone_ = true;
    self.Described();
}

// The done flags are never cleared, so after the first complete description each further done
// event reports again. With an xdg-output of version 2, a wl_output done that comes first returns
// here, and the xdg-output's own done then reports.
void TWaylandOutput::Described() {
    const bool placed = place_ == nullptr || placeDone_ || zxdg_output_v1_get_version(place_) >= 3;
    if (!outputDone_ || !placed || modeWidth_ <= 0 || modeHeight_ <= 0) {
        return;
    }
    // Set before the callback, so that Known is already true inside it.
    known_ = true;
    changed_(*this);
}
