// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/desktop_composition.h"

#include <algorithm>
#include <cstring>

namespace {

// The stride counts pixels, not bytes, and may exceed the width. The row is widened before
// multiplying so that the product is not computed in int.
std::uint32_t* RowOf(const TPixelView& view, int y) {
    return view.Pixels + static_cast<std::size_t>(y) * view.Stride;
}

const std::uint32_t* RowOf(const TRaster& raster, int y) {
    return raster.Pixels.data() +
           static_cast<std::size_t>(y) * static_cast<std::size_t>(raster.Width);
}

// A remainder that is never negative, for places left of or above the layout's origin.
int Phase(int place, int period) {
    // C++ division truncates towards zero, so -3 % 8 is -3, and adding the period gives 5. The
    // period must be positive.
    const int phase = place % period;
    return phase < 0 ? phase + period : phase;
}

// The desktop colour with the pattern over it, tiled from the layout's origin, the raster's top
// left corner at (originX, originY): eight distinct rows, each copied down the raster.
void FillBackground(const TPixelView& desktop, const TDesktopDescription& description, int originX,
                    int originY) {
    const std::uint32_t background = RasterPixelOf(description.Background);
    const auto width = static_cast<std::size_t>(desktop.Width);
    if (!description.Pattern) {
        for (int y = 0; y < desktop.Height; ++y) {
            std::fill_n(RowOf(desktop, y), width, background);
        }
        return;
    }
    const TPatternGrid& grid = *description.Pattern;
    // The pattern repeats every eight rows, so only these are computed; a view less than eight
    // rows high needs fewer.
    const int rows = std::min(8, desktop.Height);
    for (int r = 0; r < rows; ++r) {
        std::uint32_t* row = RowOf(desktop, r);
        // The phase is taken from the layout position, not the view's own row, so separately
        // composed areas join without a seam. With originY 10, row 0 uses grid row 2.
        const int gridRow = Phase(originY + r, 8);
        for (int x = 0; x < desktop.Width; ++x) {
            row[x] = grid[GridIndex(Phase(originX + x, 8), gridRow)] == 1 ? RasterPixelOf(clBlack)
                                                                          : background;
        }
    }
    for (int y = 8; y < desktop.Height; ++y) {
        // Row y % 8 is already finished. Only the visible width is copied, which leaves any
        // padding up to the stride untouched.
        std::memcpy(RowOf(desktop, y), RowOf(desktop, y % 8), width * sizeof(std::uint32_t));
    }
}

// Mixes each colour byte by the upper pixel's alpha, with 127 added to round to nearest. Over 100,
// a value of 200 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150. Alpha 0 returns the lower
// colour and 255 the upper one; the result's top byte is zero.
std::uint32_t Blend(std::uint32_t below, std::uint32_t above) {
    const std::uint32_t alpha = above >> 24;
    std::uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t a = above >> shift & 0xFF;
        const std::uint32_t b = below >> shift & 0xFF;
        result |= ((a * alpha + b * (255 - alpha) + 127) / 255) << shift;
    }
    return result;
}

// Rectangles that do not meet give crossed edges (Left >= Right or Top >= Bottom) rather than a
// special value, so the result has to be tested before it is used as a size.
TRect Intersect(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

// Copies the picture placed with its top-left corner at (left, top), within `clip` only.
void DrawPicture(const TPixelView& desktop, const TRaster& picture, bool opaque, int left, int top,
                 const TRect& clip) {
    const TRect area = Intersect(clip, {left, top, left + picture.Width, top + picture.Height});
    if (area.Left >= area.Right || area.Top >= area.Bottom) {
        return;
    }
    const auto count = static_cast<std::size_t>(area.Right - area.Left);
    for (int y = area.Top; y < area.Bottom; ++y) {
        // Skips the part of the picture that was clipped off: with left at -10 and the area
        // starting at 0, copying begins at the picture's column 10.
        const std::uint32_t* source = RowOf(picture, y - top) + (area.Left - left);
        std::uint32_t* target = RowOf(desktop, y) + area.Left;
        if (opaque) {
            for (std::size_t i = 0; i < count; ++i) {
                // The alpha byte is cleared so that these pixels have the same 0x00RRGGBB form as
                // the background and blended ones.
                target[i] = source[i] & 0x00FFFFFF;
            }
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                target[i] = Blend(target[i], source[i]);
            }
        }
    }
}

// Opaque tiles over the whole view: the rows of one picture's height are drawn, every row below
// is a copy of the row one picture height above.
void DrawOpaqueTiles(const TPixelView& desktop, const TRaster& picture, int originX, int originY) {
    const auto width = static_cast<std::size_t>(desktop.Width);
    // The first tile begins at or left of the view's edge: with originX 130 and a picture 100 wide
    // it starts at -30.
    const int firstLeft = -Phase(originX, picture.Width);
    for (int y = 0; y < desktop.Height; ++y) {
        std::uint32_t* row = RowOf(desktop, y);
        if (y >= picture.Height) {
            // Rows are made from the top down, so the source row is already complete. Source and
            // target never overlap, as they are different rows.
            std::memcpy(row, RowOf(desktop, y - picture.Height), width * sizeof(std::uint32_t));
            continue;
        }
        const std::uint32_t* source = RowOf(picture, Phase(originY + y, picture.Height));
        for (int left = firstLeft; left < desktop.Width; left += picture.Width) {
            // The first and last tile may stick out of the view, so each is cut to its width.
            const int from = std::max(0, left);
            const int to = std::min(desktop.Width, left + picture.Width);
            for (int x = from; x < to; ++x) {
                row[x] = source[x - left] & 0x00FFFFFF;
            }
        }
    }
}

bool SamePlace(const TMonitor& a, const TMonitor& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

// Edges may coincide, so a monitor also contains one of the same place. DistinctMonitors therefore
// excludes equal places before it asks this.
bool Contains(const TMonitor& outer, const TMonitor& inner) {
    return outer.X <= inner.X && outer.Y <= inner.Y &&
           inner.X + inner.Width <= outer.X + outer.Width &&
           inner.Y + inner.Height <= outer.Y + outer.Height;
}

}  // namespace

bool IsOpaque(const TRaster& picture) {
    // An empty picture counts as opaque, so ComposeDesktopInto checks the picture's size first.
    // The scan stops at the first translucent pixel.
    return std::all_of(picture.Pixels.begin(), picture.Pixels.end(),
                       [](std::uint32_t pixel) { return pixel >> 24 == 0xFF; });
}

// Works in two passes, first dropping repeated places, then monitors that contain another. A
// 3840x1080 monitor over two of 1920x1080 side by side leaves just those two, in their listed
// order. A list with entries never becomes empty, since at least one monitor contains no other.
std::vector<TMonitor> DistinctMonitors(const std::vector<TMonitor>& monitors) {
    std::vector<TMonitor> distinct;
    for (const TMonitor& monitor : monitors) {
        if (std::none_of(distinct.begin(), distinct.end(),
                         [&](const TMonitor& kept) { return SamePlace(kept, monitor); })) {
            distinct.push_back(monitor);
        }
    }
    std::vector<TMonitor> kept;
    for (const TMonitor& monitor : distinct) {
        const bool spansOthers =
            std::any_of(distinct.begin(), distinct.end(), [&](const TMonitor& other) {
                return !SamePlace(other, monitor) && Contains(monitor, other);
            });
        if (!spansOthers) {
            kept.push_back(monitor);
        }
    }
    return kept;
}

// Swaps the red and blue bytes and clears the top one: 0x00112233 becomes 0x00332211.
std::uint32_t RasterPixelOf(TColor rgb) {
    const auto value = static_cast<std::uint32_t>(rgb);
    return (value & 0xFF) << 16 | (value & 0xFF00) | (value >> 16 & 0xFF);
}

TRaster ComposeDesktop(const TDesktopScene& scene) {
    return ComposeDesktopArea(scene, {0, 0, scene.ScreenWidth, scene.ScreenHeight});
}

TRaster ComposeDesktopArea(const TDesktopScene& scene, const TMonitor& area) {
    // Negative sizes become zero, and ComposeDesktopInto then returns before it touches the empty
    // raster.
    TRaster desktop(std::max(0, area.Width), std::max(0, area.Height));
    ComposeDesktopInto(scene, area.X, area.Y,
                       {desktop.Pixels.data(), desktop.Width, desktop.Height,
                        static_cast<std::size_t>(desktop.Width)});
    return desktop;
}

void ComposeDesktopInto(const TDesktopScene& scene, int originX, int originY,
                        const TPixelView& desktop) {
    if (desktop.Width <= 0 || desktop.Height <= 0) {
        return;
    }
    const TMonitor area{originX, originY, desktop.Width, desktop.Height};
    const TRaster* picture = scene.Wallpaper;
    // The size check also protects the tiling below, where the picture's width and height are
    // divisors.
    const bool drawn = picture != nullptr && picture->Width > 0 && picture->Height > 0;
    const bool opaque = drawn && IsOpaque(*picture);
    // Opaque tiles cover every pixel: nothing of the background would show.
    if (!(drawn && opaque && scene.Description.Tiled)) {
        FillBackground(desktop, scene.Description, area.X, area.Y);
    }
    if (!drawn) {
        return;
    }
    const TRect whole{0, 0, desktop.Width, desktop.Height};
    if (scene.Description.Tiled && opaque) {
        DrawOpaqueTiles(desktop, *picture, area.X, area.Y);
        return;
    }
    if (scene.Description.Tiled) {
        // Translucent tiles are drawn one by one over the finished background. Copying rows as
        // DrawOpaqueTiles does would also copy the pattern beneath, which repeats every 8 rows and
        // not by the picture's height.
        const int firstLeft = -Phase(area.X, picture->Width);
        for (int top = -Phase(area.Y, picture->Height); top < desktop.Height;
             top += picture->Height) {
            for (int left = firstLeft; left < desktop.Width; left += picture->Width) {
                DrawPicture(desktop, *picture, opaque, left, top, whole);
            }
        }
        return;
    }
    std::vector<TMonitor> monitors = DistinctMonitors(scene.Monitors);
    if (monitors.empty()) {
        monitors.push_back({0, 0, scene.ScreenWidth, scene.ScreenHeight});
    }
    for (const TMonitor& monitor : monitors) {
        const int x = monitor.X - area.X;
        const int y = monitor.Y - area.Y;
        // The monitor is moved into view coordinates and cut to the view. One outside the area
        // gives an empty clip, and DrawPicture then draws nothing.
        const TRect place = Intersect(whole, {x, y, x + monitor.Width, y + monitor.Height});
        // Negative for a picture wider than the monitor, which crops both sides alike: 1920 and
        // 2560 give an offset of -320.
        const int left = x + (monitor.Width - picture->Width) / 2;
        const int top = y + (monitor.Height - picture->Height) / 2;
        DrawPicture(desktop, *picture, opaque, left, top, place);
    }
}
