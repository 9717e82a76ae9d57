// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// A colour: a plain RGB value 0x00BBGGRR, or a negative system colour that is looked up in the
// system colour table at the moment something is drawn in it.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clBackground = -2;  // system colour 1, the desktop background
inline constexpr TColor clWindow = -6;      // system colour 5, a window's background
inline constexpr TColor clWindowText = -9;  // system colour 8, a window's text
inline constexpr TColor clBtnFace = -15;    // system colour 14, the button face

inline constexpr int COLOR_BACKGROUND = 1;
// The desktop background until something sets it: teal, red 0, green 128, blue 128.
inline constexpr TColor kDefaultBackground = 0x00808000;

// The system colour table (process-wide). Index COLOR_BACKGROUND is the desktop background.
TColor GetSysColor(int index);
void SetSysColor(int index, TColor rgb);

// A system colour resolved to RGB now; plain colours are returned unchanged.
TColor ColorToRGB(TColor color);

class TCanvas;

// The pixels Left..Right-1 by Top..Bottom-1.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool Empty() const { return Left >= Right || Top >= Bottom; }
    // The smallest rectangle holding both.
    TRect United(const TRect& other) const {
        if (Empty()) {
            return other;
        }
        if (other.Empty()) {
            return *this;
        }
        return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
                std::max(Bottom, other.Bottom)};
    }
};

// A raster of RGB pixels. Width and height may be set one after the other; new pixels are white.
class TBitmap {
  public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width);
    void SetHeight(int height);

    TColor Pixel(int x, int y) const;  // RGB; -1 outside the raster
    void SetPixel(int x, int y, TColor color);
    const std::vector<TColor>& Pixels() const { return pixels_; }  // row-major, RGB

    TCanvas& Canvas();

    // Counts drawings and changes of size, whether or not they changed a pixel.
    std::uint64_t Revision() const { return revision_; }
    // Changes whenever a drawing changes a pixel or the size changes, to a value no other
    // bitmap has had: equal stamps mean the same pixels as when the stamp was read.
    std::uint64_t PixelsStamp() const { return pixelsStamp_; }
    // Runs after every drawing and change of size with the pixels whose colour it changed
    // (all of them for a new size, none when a drawing repeated what was there), once for each
    // rectangle of a drawing that reports several: the image showing the bitmap repaints just
    // those.
    std::function<void(const TRect& changed)> OnChange;

  private:
    void Touch(const TRect& changed);
    // One drawing that changed the pixels of several rectangles, each reported on its own.
    void TouchEach(const std::vector<TRect>& changed);

    // The canvas writes whole runs of pixels and reports one change per drawing (per row for
    // a pixel set in all a tile's copies), not one per pixel.
    friend class TCanvas;
    TColor* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    void Resize(int width, int height);
    static std::uint64_t NewStamp();

    int width_ = 0;
    int height_ = 0;
    std::vector<TColor> pixels_;
    std::unique_ptr<TCanvas> canvas_;
    std::uint64_t revision_ = 0;
    std::uint64_t pixelsStamp_ = 0;
};

struct TPen {
    TColor Color = clBlack;  // 1 pixel, solid
};
struct TBrush {
    TColor Color = clWhite;  // solid
};

// Drawing on a bitmap. Colours are resolved when each drawing happens.
class TCanvas {
  public:
    explicit TCanvas(TBitmap& target) : target_(target) {}

    TPen Pen;
    TBrush Brush;

    // Outlines with the pen and fills the inside with the brush; the right and bottom edges
    // (x2 and y2) are left out.
    void Rectangle(int x1, int y1, int x2, int y2);
    TColor Pixel(int x, int y) const { return target_.Pixel(x, y); }
    void SetPixel(int x, int y, TColor color);
    // Copies `source` with its top-left corner at (x, y), clipped at the target's edges.
    void Draw(int x, int y, const TBitmap& source);
    // Sets every pixel whose column is x modulo stepX and whose row is y modulo stepY: one
    // pixel of a bitmap drawn side by side from (0, 0), changed in all its copies at once.
    // Each row's changed pixels are reported as one change. Steps below 1 draw nothing.
    void SetPixelEvery(int x, int y, int stepX, int stepY, TColor color);

  private:
    TBitmap& target_;
};
