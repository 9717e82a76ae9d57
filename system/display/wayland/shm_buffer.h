// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>

// A wl_shm buffer of Width x Height XRGB pixels in memory shared with the compositor. It is busy
// from its attachment until the compositor releases it, and is drawn into only when it is not.
class TShmBuffer {
  public:
    // Null when the memory cannot be had.
    static std::unique_ptr<TShmBuffer> Make(wl_shm* shm, int width, int height);
    ~TShmBuffer();
    TShmBuffer(const TShmBuffer&) = delete;
    TShmBuffer& operator=(const TShmBuffer&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Stride() const { return width_ * 4; }
    std::uint32_t* Pixels() const { return pixels_; }
    wl_buffer* Buffer() const { return buffer_; }
    bool Busy() const { return busy_; }
    void MarkAttached() { busy_ = true; }

  private:
    TShmBuffer(int width, int height, std::uint32_t* pixels, std::size_t size, wl_buffer* buffer);
    static void OnRelease(void* data, wl_buffer* buffer);

    int width_;
    int height_;
    std::uint32_t* pixels_;
    std::size_t size_;
    wl_buffer* buffer_;
    bool busy_ = false;
};
