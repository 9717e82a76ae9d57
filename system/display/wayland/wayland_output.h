// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <string>

#include "system/display/wayland/output_picture.h"

struct zxdg_output_manager_v1;
struct zxdg_output_v1;

// One wl_output with what the compositor tells of it: its current mode, transform and scale, and
// (through xdg-output, when offered) its place and size in the layout. `changed` runs after each
// complete description the compositor sends.
class TWaylandOutput {
  public:
    TWaylandOutput(wl_output* output, zxdg_output_manager_v1* places,
                   std::function<void(TWaylandOutput&)> changed);
    ~TWaylandOutput();
    TWaylandOutput(const TWaylandOutput&) = delete;
    TWaylandOutput& operator=(const TWaylandOutput&) = delete;

    wl_output* Output() const { return output_; }
    // True once the compositor has described the output completely.
    bool Known() const { return known_; }
    TOutputPlace Place() const;

  private:
    static void OnGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                           std::int32_t, std::int32_t, const char*, const char*,
                           std::int32_t transform);
    static void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                       std::int32_t height, std::int32_t);
    static void OnDone(void* data, wl_output*);
    static void OnScale(void* data, wl_output*, std::int32_t factor);
    static void OnName(void*, wl_output*, const char*) {}
    static void OnDescription(void*, wl_output*, const char*) {}
    static void OnLogicalPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y);
    static void OnLogicalSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height);
    static void OnPlaceDone(void* data, zxdg_output_v1*);
    static void OnPlaceName(void*, zxdg_output_v1*, const char*) {}
    static void OnPlaceDescription(void*, zxdg_output_v1*, const char*) {}
    void Described();

    wl_output* output_;
    zxdg_output_v1* place_ = nullptr;
    std::function<void(TWaylandOutput&)> changed_;
    int x_ = 0, y_ = 0;  // from wl_output, when there is no xdg-output
    int modeWidth_ = 0, modeHeight_ = 0;
    int transform_ = WL_OUTPUT_TRANSFORM_NORMAL;
    int scale_ = 1;
    int logicalX_ = 0, logicalY_ = 0, logicalWidth_ = 0, logicalHeight_ = 0;
    bool outputDone_ = false;
    bool placeDone_ = false;
    bool known_ = false;
};
