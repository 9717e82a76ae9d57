// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/system/display/deliveries/scenes.h"

#include <gtest/gtest.h>

#include <glib.h>

#include "tests/support/picture_decoding.h"

// Builds the two desktop scenes that the delivery tests share and checks the pictures made from
// them pixel by pixel. Pattern rows are read from bit 7 leftwards to bit 0, so 129 sets the first
// and last columns; the picture check applies the same rule directly to the rows instead of going
// through the grid. The centred checks compute where the wallpaper must lie and probe its corners
// and the pixels around them. Each check decodes the file first and stops if it is unreadable or
// has the wrong size.
TPatternGrid GridOfRows(const std::array<int, 8>& rows) {
    TPatternGrid grid{};
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            grid[static_cast<std::size_t>(GridIndex(column, row))] =
                (rows[static_cast<std::size_t>(row)] >> (7 - column)) & 1;
        }
    }
    return grid;
}

TDesktopScene PatternScene() {
    TDesktopScene scene;
    scene.Description.Background = kDesktopColour;
    scene.Description.Pattern = GridOfRows(kWeaveRows);
    scene.ScreenWidth = 1024;
    scene.ScreenHeight = 768;
    scene.Monitors = {{0, 0, 1024, 768}};
    return scene;
}

// The scene points at the wallpaper member of this same object, so the object must outlive every
// use of the scene, and a copy's scene would still point into the original.
TCentredScene::TCentredScene() {
    Scene.Description.Background = kDesktopColour;
    Scene.Description.WallpaperPath = "/pictures/centred.bmp";
    Scene.Wallpaper = &Wallpaper;
    Scene.ScreenWidth = 300;
    Scene.ScreenHeight = 100;
    Scene.Monitors = {{0, 0, 200, 100}, {200, 0, 100, 100}};
}

namespace {

std::uint32_t PixelAt(const TRaster& picture, int x, int y) {
    // Drops the top byte, so that only the colour is compared and not the alpha.
    return picture.At(x, y) & 0xFFFFFF;
}

// The wallpaper's 20 x 10 pixels centred in the area (left, top, width, height), nothing of it
// one pixel outside.
void ExpectCentredIn(const TRaster& picture, int left, int top, int width, int height) {
    // For the 200 x 100 monitor this gives x = 90 and y = 45; for the one starting at 200, x = 200
    // + 40 = 240 and y = 45.
    const int x = left + (width - 20) / 2;
    const int y = top + (height - 10) / 2;
    EXPECT_EQ(PixelAt(picture, x, y), kWallpaperPixel) << "top left at " << x << "," << y;
    EXPECT_EQ(PixelAt(picture, x + 19, y + 9), kWallpaperPixel) << "bottom right";
    EXPECT_EQ(PixelAt(picture, x - 1, y), kDesktopPixel) << "left of it";
    EXPECT_EQ(PixelAt(picture, x + 20, y + 9), kDesktopPixel) << "right of it";
    EXPECT_EQ(PixelAt(picture, x, y - 1), kDesktopPixel) << "above it";
    EXPECT_EQ(PixelAt(picture, x + 19, y + 10), kDesktopPixel) << "below it";
    EXPECT_EQ(PixelAt(picture, left, top), kDesktopPixel) << "the monitor's corner";
    EXPECT_EQ(PixelAt(picture, left + width - 1, top + height - 1), kDesktopPixel);
}

}  // namespace

void ExpectPatternTile(const std::string& path) {
    ExpectPatternPicture(path, {0, 0, 8, 8});
}

void ExpectPatternPicture(const std::string& path, const TMonitor& area) {
    const std::optional<TRaster> picture = DecodePicture(path);
    ASSERT_TRUE(picture) << path << " is no picture";
    ASSERT_EQ(picture->Width, area.Width);
    ASSERT_EQ(picture->Height, area.Height);
    int wrong = 0;
    for (int y = 0; y < area.Height; ++y) {
        for (int x = 0; x < area.Width; ++x) {
            // Counted from the layout's origin, not the picture's: an area starting at row 4 would
            // show pattern row 4 at its top.
            const int row = (area.Y + y) % 8;
            const bool set =
                (kWeaveRows[static_cast<std::size_t>(row)] >> (7 - (area.X + x) % 8)) & 1;
            // The counter rises only on a mismatch. The first four are reported one by one and the
            // rest are only counted, so a wholly wrong picture does not flood the log.
            if (PixelAt(*picture, x, y) != (set ? 0x000000u : kDesktopPixel) && ++wrong < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " of " << path;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

void ExpectCentredOnEachMonitor(const std::string& path) {
    const std::optional<TRaster> picture = DecodePicture(path);
    ASSERT_TRUE(picture) << path << " is no picture";
    ASSERT_EQ(picture->Width, 300);
    ASSERT_EQ(picture->Height, 100);
    ExpectCentredIn(*picture, 0, 0, 200, 100);
    ExpectCentredIn(*picture, 200, 0, 100, 100);
}

void ExpectCentredPicture(const std::string& path, int width, int height) {
    const std::optional<TRaster> picture = DecodePicture(path);
    ASSERT_TRUE(picture) << path << " is no picture";
    ASSERT_EQ(picture->Width, width);
    ASSERT_EQ(picture->Height, height);
    ExpectCentredIn(*picture, 0, 0, width, height);
}

std::string Unquoted(std::string text) {
    // Both quotes must be there; the size test keeps a lone quote, which is front and back at
    // once, from being cut.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

std::string PathOfUri(std::string uri) {
    uri = Unquoted(uri);
    gchar* path = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
    // GLib returns null for text that is not a valid file URI, and the path is then empty.
    std::string result = path ? path : "";
    g_free(path);
    return result;
}
