// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/desktop_composition.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks ComposeDesktop and ComposeDesktopArea pixel by pixel against scenes whose right answer
// follows from the coordinates alone. Scene gives a blue desktop, to which a test adds a pattern,
// a wallpaper or monitors; TestPattern and Picture supply content in which a shift shows. The
// expected layers are colour, then pattern, then wallpaper. The scene points at its wallpaper, so
// each picture is a local that lives until the composing is done.
constexpr TColor kBlue = 0x00FF0000;  // graphics layer: 0x00BBGGRR
// The same blue in a raster, where red and blue change places: 0x00RRGGBB.
constexpr std::uint32_t kBluePixel = 0x0000FF;
constexpr std::uint32_t kBlackPixel = 0x000000;

// A pattern whose cells differ from their neighbours in every row and column, so that a shift
// or a flip of the tiling shows: cell (c, r) set when (c * 3 + r) % 4 == 0 or c == r.
TPatternGrid TestPattern() {
    TPatternGrid grid{};
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            // Along row 0, cell (4, 0) gives 12 and is set, while (3, 0) with 9 and (5, 0) with 15
            // stay clear.
            grid[GridIndex(c, r)] = (c * 3 + r) % 4 == 0 || c == r ? 1 : 0;
        }
    }
    return grid;
}

TDesktopScene Scene(int width, int height) {
    TDesktopScene scene;
    scene.Description.Background = kBlue;
    scene.ScreenWidth = width;
    scene.ScreenHeight = height;
    return scene;
}

// A picture whose every pixel tells where it came from: 0xFF, then its x and y.
TRaster Picture(int width, int height) {
    TRaster picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel (2, 1) is 0xFF100201. The red byte 0x10 keeps the picture unlike the blue and
            // black behind it; x and y must stay below 256 or they would run into the next byte.
            picture.Pixels[static_cast<std::size_t>(y * width + x)] =
                0xFF000000u | 0x100000u | static_cast<std::uint32_t>(x << 8 | y);
        }
    }
    return picture;
}

std::uint32_t Expected(const TRaster& picture, int x, int y) {
    // A composed desktop has zero in the top byte, so the alpha is dropped before comparing. This
    // holds for opaque pictures, whose colours show unchanged.
    return picture.At(x, y) & 0x00FFFFFF;
}

std::string Where(int x, int y) {
    return "at " + std::to_string(x) + "," + std::to_string(y);
}

TEST(DesktopComposition, ThePatternIsTiledFromTheOriginInBlackOnTheDesktopColour) {
    TDesktopScene scene = Scene(37, 21);  // neither a multiple of 8: partial tiles at both edges
    scene.Description.Pattern = TestPattern();
    const TRaster desktop = ComposeDesktop(scene);
    // The loops run over the raster's own size, so without these two checks an empty result would
    // pass unseen.
    ASSERT_EQ(desktop.Width, 37);
    ASSERT_EQ(desktop.Height, 21);
    for (int y = 0; y < desktop.Height; ++y) {
        for (int x = 0; x < desktop.Width; ++x) {
            const bool set = (*scene.Description.Pattern)[GridIndex(x % 8, y % 8)] == 1;
            ASSERT_EQ(desktop.At(x, y), set ? kBlackPixel : kBluePixel) << Where(x, y);
        }
    }
}

TEST(DesktopComposition, WithoutAPatternTheDesktopIsOneColour) {
    const TRaster desktop = ComposeDesktop(Scene(19, 11));
    for (const std::uint32_t pixel : desktop.Pixels) {
        ASSERT_EQ(pixel, kBluePixel);
    }
    // Three different bytes: blue 0x33 and red 0x99 change places, green 0x66 stays in the middle.
    EXPECT_EQ(RasterPixelOf(0x00336699), 0x996633u);
}

TEST(DesktopComposition, ATiledWallpaperRepeatsFromTheOriginOverThePattern) {
    TDesktopScene scene = Scene(23, 17);
    scene.Description.Pattern = TestPattern();
    scene.Description.Tiled = true;
    // A tiling that began anew on the second monitor would show picture column 0 at x = 11, where
    // 11 % 5 = 1 is expected.
    scene.Monitors = {{0, 0, 11, 17}, {11, 0, 12, 17}};  // tiling ignores the monitors
    const TRaster picture = Picture(5, 3);
    scene.Wallpaper = &picture;
    const TRaster desktop = ComposeDesktop(scene);
    for (int y = 0; y < desktop.Height; ++y) {
        for (int x = 0; x < desktop.Width; ++x) {
            ASSERT_EQ(desktop.At(x, y), Expected(picture, x % 5, y % 3)) << Where(x, y);
        }
    }
}

// Centred copies: where each lands, and that the desktop shows around it.
struct CentredCase {
    const char* what;
    int width, height;
    std::vector<TMonitor> monitors;
    int pictureWidth, pictureHeight;
    std::vector<TMonitor> expectedPlaces;  // each copy's top-left and the part shown
};

class CentredWallpaper : public testing::TestWithParam<CentredCase> {};

TEST_P(CentredWallpaper, SitsCentredOnEachMonitorAndNowhereElse) {
    const CentredCase& c = GetParam();
    TDesktopScene scene = Scene(c.width, c.height);
    scene.Monitors = c.monitors;
    const TRaster picture = Picture(c.pictureWidth, c.pictureHeight);
    scene.Wallpaper = &picture;
    const TRaster desktop = ComposeDesktop(scene);
    for (int y = 0; y < desktop.Height; ++y) {
        for (int x = 0; x < desktop.Width; ++x) {
            // Blue unless a listed place covers the pixel, so a copy too many fails as surely as a
            // missing or shifted one.
            std::uint32_t expected = kBluePixel;
            for (const TMonitor& place : c.expectedPlaces) {
                const int px = x - place.X;
                const int py = y - place.Y;
                const bool inside =
                    px >= 0 && py >= 0 && px < c.pictureWidth && py < c.pictureHeight;
                // Width and Height of a place: the first column and row past the shown part.
                if (inside && x < place.Width && y < place.Height) {
                    expected = Expected(picture, px, py);
                }
            }
            ASSERT_EQ(desktop.At(x, y), expected) << c.what << " " << Where(x, y);
        }
    }
}

// A copy's corner is half the leftover space: 20 - 6 leaves 14, so X is 7, and 21 - 6 leaves 15,
// which also gives 7. On the monitor {16, 0, 24, 12} it is 16 + (24 - 6) / 2 = 25. In the last
// case 8 - 10 leaves -2, so ten columns starting at -1 would reach column 8 of the second monitor;
// the place's end at 8 cuts them there.
INSTANTIATE_TEST_SUITE_P(
    Placements, CentredWallpaper,
    testing::Values(
        CentredCase{"no monitors listed: the whole screen", 20, 10, {}, 6, 4, {{7, 3, 20, 10}}},
        CentredCase{"odd leftovers round down", 21, 11, {{0, 0, 21, 11}}, 6, 4, {{7, 3, 21, 11}}},
        CentredCase{"one copy per monitor, not one across both",
                    40,
                    12,
                    {{0, 0, 16, 12}, {16, 0, 24, 12}},
                    6,
                    4,
                    {{5, 4, 16, 12}, {25, 4, 40, 12}}},
        CentredCase{"a monitor spanning the others and a mirrored one add no copy",
                    40,
                    12,
                    {{0, 0, 40, 12}, {0, 0, 16, 12}, {16, 0, 24, 12}, {0, 0, 16, 12}},
                    6,
                    4,
                    {{5, 4, 16, 12}, {25, 4, 40, 12}}},
        CentredCase{"monitors of different heights, one below the other's top",
                    30,
                    20,
                    {{0, 0, 10, 20}, {10, 8, 20, 12}},
                    4,
                    2,
                    {{3, 9, 10, 20}, {18, 13, 30, 20}}},
        CentredCase{"larger than its monitor: cut at the monitor's edges",
                    20,
                    6,
                    {{0, 0, 8, 6}, {8, 0, 12, 6}},
                    10,
                    8,
                    {{-1, -1, 8, 6}, {9, -1, 20, 6}}}),
    [](const testing::TestParamInfo<CentredCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so the index
        // stands in for the sentence in what, which the failure message prints.
        return "Case" + std::to_string(info.index);
    });

TEST(DesktopComposition, ATranslucentWallpaperIsBlendedOverTheDesktop) {
    TDesktopScene scene = Scene(3, 1);
    scene.Description.Background = 0x00000000;  // black
    scene.Description.Tiled = true;
    TRaster picture(3, 1);
    // The colour bytes are not multiplied by alpha beforehand. The clear pixel is still white
    // underneath, so a composition that ignored alpha would show white instead of black.
    picture.Pixels = {0xFFFFFFFF, 0x80FFFFFF, 0x00FFFFFF};  // opaque, half, fully clear white
    scene.Wallpaper = &picture;
    const TRaster desktop = ComposeDesktop(scene);
    EXPECT_EQ(desktop.At(0, 0), 0xFFFFFFu);
    // 0x80 is 128 of 255, and that share of white over black is 128 again in each channel.
    EXPECT_EQ(desktop.At(1, 0), 0x808080u);
    EXPECT_EQ(desktop.At(2, 0), 0x000000u);
}

TEST(DesktopComposition, AnEmptyScreenOrPictureGivesWhatThereIs) {
    EXPECT_TRUE(ComposeDesktop(Scene(0, 0)).Pixels.empty());
    TDesktopScene scene = Scene(4, 4);
    // Not a null pointer, but a picture without a single pixel: the desktop must come out as if
    // there were no wallpaper.
    const TRaster empty;
    scene.Wallpaper = &empty;
    for (const std::uint32_t pixel : ComposeDesktop(scene).Pixels) {
        ASSERT_EQ(pixel, kBluePixel);
    }
}

}  // namespace

// One area composed on its own is that part of the whole layout's picture: pattern and tiles
// keep their places in the layout, a monitor's centred copy stays on that monitor.
TEST(DesktopComposition, AnAreaComposedAloneIsThatPartOfTheWholePicture) {
    const TRaster picture = Picture(11, 7);
    struct Case {
        const char* what;
        bool tiled;
        TMonitor area;
    };
    // The area at (13, 3) begins on column 13 % 11 = 2 and row 3 of the picture, so tiles
    // restarted at the area's own corner would not match.
    const Case cases[] = {
        {"tiles, an area off every period", true, {13, 3, 30, 20}},
        {"tiles, an area at the origin", true, {0, 0, 16, 9}},
        {"centred, the second of two monitors", false, {40, 0, 33, 24}},
        {"centred, the first of two monitors", false, {0, 0, 40, 24}},
    };
    for (const Case& c : cases) {
        TDesktopScene scene = Scene(73, 24);
        scene.Description.Pattern = TestPattern();
        scene.Description.Tiled = c.tiled;
        scene.Wallpaper = &picture;
        // In the centred cases the area is exactly one of these monitors. On the second, 33 - 11
        // leaves 22, so the copy begins at column 51 of the layout, which is column 11 of the
        // part.
        scene.Monitors = {{0, 0, 40, 24}, {40, 0, 33, 24}};
        const TRaster whole = ComposeDesktop(scene);
        const TRaster part = ComposeDesktopArea(scene, c.area);
        ASSERT_EQ(part.Width, c.area.Width) << c.what;
        ASSERT_EQ(part.Height, c.area.Height) << c.what;
        for (int y = 0; y < part.Height; ++y) {
            for (int x = 0; x < part.Width; ++x) {
                ASSERT_EQ(part.At(x, y), whole.At(c.area.X + x, c.area.Y + y))
                    << c.what << " " << Where(x, y);
            }
        }
    }
}

// An output left of or above the layout's origin continues the pattern and the tiles there.
TEST(DesktopComposition, AnAreaBeforeTheOriginContinuesPatternAndTiles) {
    const TRaster picture = Picture(5, 3);
    TDesktopScene scene = Scene(0, 0);
    scene.Description.Pattern = TestPattern();
    scene.Description.Tiled = true;
    scene.Wallpaper = &picture;
    const TRaster part = ComposeDesktopArea(scene, {-7, -4, 20, 10});
    for (int y = 0; y < part.Height; ++y) {
        for (int x = 0; x < part.Width; ++x) {
            // In C++ the remainder of a negative number is not positive: -7 % 5 is -2. Adding 40
            // first gives 33 % 5 = 3, the column that a copy beginning at -10 shows at -7.
            const int lx = x - 7 + 5 * 8;  // the same place, shifted by whole periods
            const int ly = y - 4 + 3 * 8;
            ASSERT_EQ(part.At(x, y), Expected(picture, lx % 5, ly % 3)) << Where(x, y);
        }
    }
    // The opaque tiles hid the pattern completely, so they are taken away to see it.
    scene.Wallpaper = nullptr;
    const TRaster pattern = ComposeDesktopArea(scene, {-3, -9, 16, 16});
    const TPatternGrid grid = TestPattern();
    for (int y = 0; y < pattern.Height; ++y) {
        for (int x = 0; x < pattern.Width; ++x) {
            // Rows need two periods added, since -9 + 8 is still negative; -9 + 16 makes the top
            // row show pattern row 7.
            const bool set = grid[GridIndex((x - 3 + 8) % 8, (y - 9 + 16) % 8)] == 1;
            ASSERT_EQ(pattern.At(x, y), set ? kBlackPixel : kBluePixel) << Where(x, y);
        }
    }
}
