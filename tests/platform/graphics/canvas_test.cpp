// SPDX-License-Identifier: GPL-3.0-or-later
// The raster: rectangles, pixels, bitmap drawing and the system colours, pixel by pixel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/graphics.h"

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kGreen = 0x00FF00;

// The bitmap as rows of characters, one per pixel, from a colour legend.
std::vector<std::string> Picture(const TBitmap& bitmap) {
    std::vector<std::string> rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.Width(); ++x) {
            switch (bitmap.Pixel(x, y)) {
                case clWhite:
                    row += '.';
                    break;
                case clBlack:
                    row += '#';
                    break;
                case kRed:
                    row += 'r';
                    break;
                case kBlue:
                    row += 'b';
                    break;
                case kGreen:
                    row += 'g';
                    break;
                default:
                    row += '?';
            }
        }
        rows.push_back(row);
    }
    return rows;
}

class CanvasTest : public ::testing::Test {
  protected:
    void TearDown() override { SetSysColor(COLOR_BACKGROUND, saved_); }
    TColor saved_ = GetSysColor(COLOR_BACKGROUND);
};

TEST_F(CanvasTest, ABitmapGrowsOneSideAtATimeAndStartsWhite) {
    TBitmap bitmap;
    EXPECT_EQ(bitmap.Width(), 0);
    bitmap.SetWidth(3);
    EXPECT_EQ(bitmap.Height(), 0);
    bitmap.SetHeight(2);
    EXPECT_EQ(Picture(bitmap), (std::vector<std::string>{"...", "..."}));
    bitmap.SetPixel(2, 1, kRed);
    bitmap.SetWidth(4);
    EXPECT_EQ(Picture(bitmap), (std::vector<std::string>{"....", "..r."}));
    EXPECT_EQ(bitmap.Pixel(4, 0), -1);
    EXPECT_EQ(bitmap.Pixel(-1, 0), -1);
}

TEST_F(CanvasTest, ARectangleOutlinesWithThePenAndLeavesOutTheRightAndBottomEdges) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        {"inside", 1, 1, 5, 4, {"......", ".rrrr.", ".rbbr.", ".rrrr.", "......"}},
        {"thin", 1, 1, 3, 4, {"......", ".rr...", ".rr...", ".rr...", "......"}},
        {"one pixel", 2, 2, 3, 3, {"......", "......", "..r...", "......", "......"}},
        {"empty", 2, 2, 2, 4, {"......", "......", "......", "......", "......"}},
        {"partly outside", -2, 2, 3, 9, {"......", "......", "rrr...", "bbr...", "bbr..."}},
        {"whole", 0, 0, 6, 5, {"rrrrrr", "rbbbbr", "rbbbbr", "rbbbbr", "rrrrrr"}},
        {"over the right and bottom edges",
         3,
         2,
         9,
         9,
         {"......", "......", "...rrr", "...rbb", "...rbb"}},
        {"over every edge", -1, -1, 7, 6, {"bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb", "bbbbbb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap bitmap(6, 5);
        bitmap.Canvas().Pen.Color = kRed;
        bitmap.Canvas().Brush.Color = kBlue;
        bitmap.Canvas().Rectangle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(Picture(bitmap), c.picture);
    }
}

TEST_F(CanvasTest, AFreshCanvasDrawsABlackOutlineAroundWhite) {
    TBitmap bitmap(4, 3);
    bitmap.Canvas().Brush.Color = kGreen;
    bitmap.Canvas().Rectangle(0, 0, 4, 3);
    EXPECT_EQ(Picture(bitmap), (std::vector<std::string>{"####", "#gg#", "####"}));
}

TEST_F(CanvasTest, DrawCopiesABitmapClippedAtTheTargetsEdges) {
    TBitmap tile(3, 2);
    tile.SetPixel(0, 0, kRed);
    tile.SetPixel(2, 1, kBlue);
    tile.SetPixel(1, 0, clBlack);
    struct Case {
        const char* name;
        int x, y;
        std::vector<std::string> picture;
    };
    const Case cases[] = {
        {"inside", 1, 1, {"....", ".r#.", "...b"}},
        {"over the right and bottom edges", 2, 2, {"....", "....", "..r#"}},
        {"over the left and top edges", -1, -1, {".b..", "....", "...."}},
        {"wholly outside", 4, 0, {"....", "....", "...."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBitmap target(4, 3);
        target.Canvas().Draw(c.x, c.y, tile);
        EXPECT_EQ(Picture(target), c.picture);
    }
}

// Rows of eight pixels and more are compared in runs; what differs anywhere in them, or only in
// the pixels after the last whole run, is copied.
TEST_F(CanvasTest, DrawCopiesRowsLongerThanARunWhereverTheyDiffer) {
    TBitmap tile(11, 3);
    tile.SetPixel(0, 0, kRed);     // in the first run
    tile.SetPixel(10, 1, kBlue);   // after the last whole run
    tile.SetPixel(7, 2, clBlack);  // the run's last pixel
    TBitmap target(13, 4);
    target.Canvas().Draw(1, 1, tile);
    EXPECT_EQ(Picture(target), (std::vector<std::string>{".............", ".r...........",
                                                         "...........b.", "........#...."}));
    // Clipped on the left, the first two columns left out: the red pixel goes, row 1's white
    // covers it.
    target.Canvas().Draw(-2, 0, tile);
    EXPECT_EQ(Picture(target), (std::vector<std::string>{".............", "........b....",
                                                         ".....#.....b.", "........#...."}));
}

TEST_F(CanvasTest, TheBackgroundColourIsLookedUpAtEachDrawing) {
    EXPECT_EQ(ColorToRGB(clBackground), GetSysColor(COLOR_BACKGROUND));
    TBitmap bitmap(2, 1);
    TCanvas& canvas = bitmap.Canvas();
    SetSysColor(COLOR_BACKGROUND, kGreen);
    canvas.SetPixel(0, 0, clBackground);
    SetSysColor(COLOR_BACKGROUND, kRed);
    canvas.Pen.Color = clBackground;  // chosen before the change below, drawn after it
    SetSysColor(COLOR_BACKGROUND, kBlue);
    canvas.Rectangle(1, 0, 2, 1);
    EXPECT_EQ(Picture(bitmap), (std::vector<std::string>{"gb"}));
    EXPECT_EQ(ColorToRGB(clBlack), clBlack);
    EXPECT_EQ(ColorToRGB(kRed), kRed);
}

TEST_F(CanvasTest, TheDesktopBackgroundStartsTeal) {
    // Red 0, green 128, blue 128, unless something changed it.
    EXPECT_EQ(saved_, 0x00808000);
}

TEST_F(CanvasTest, EveryDrawingCountsAsAChange) {
    TBitmap bitmap(2, 2);
    const auto before = bitmap.Revision();
    bitmap.Canvas().Rectangle(0, 0, 2, 2);
    const auto afterRectangle = bitmap.Revision();
    EXPECT_GT(afterRectangle, before);
    TBitmap tile(1, 1);
    bitmap.Canvas().Draw(0, 0, tile);
    EXPECT_GT(bitmap.Revision(), afterRectangle);
}

// The pixel stamp moves on exactly when a pixel or the size changes, and never to another
// bitmap's stamp, so that equal stamps say "the same pixels" even across a new bitmap.
TEST_F(CanvasTest, ThePixelStampChangesWithThePixelsOnly) {
    TBitmap bitmap(2, 2);
    TBitmap other(2, 2);
    EXPECT_NE(bitmap.PixelsStamp(), other.PixelsStamp());
    const auto sized = bitmap.PixelsStamp();
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = clWhite;
    canvas.Brush.Color = clWhite;
    canvas.Rectangle(0, 0, 2, 2);  // new bitmaps are white already
    canvas.SetPixel(1, 1, clWhite);
    canvas.Draw(0, 0, other);
    EXPECT_EQ(bitmap.PixelsStamp(), sized);

    canvas.SetPixel(1, 0, clBlack);
    const auto drawn = bitmap.PixelsStamp();
    EXPECT_NE(drawn, sized);
    EXPECT_NE(drawn, other.PixelsStamp());
    other.Canvas().SetPixel(0, 1, clBlack);
    canvas.Draw(0, 0, other);  // the tile's white over the black pixel, its black over white
    EXPECT_NE(bitmap.PixelsStamp(), drawn);
    EXPECT_NE(bitmap.PixelsStamp(), other.PixelsStamp());

    const auto before = bitmap.PixelsStamp();
    bitmap.SetWidth(0);
    EXPECT_NE(bitmap.PixelsStamp(), before);
    const auto empty = bitmap.PixelsStamp();
    bitmap.SetWidth(2);
    EXPECT_NE(bitmap.PixelsStamp(), empty);
}

// What a drawing reports as changed is the smallest rectangle around the pixels whose colour it
// changed, nothing when it repeated what was there: an image repaints only that.
TEST_F(CanvasTest, ADrawingReportsThePixelsItChanged) {
    struct Case {
        const char* what;
        std::function<void(TBitmap&)> draw;
        TRect changed;
        int width = 4;
        int height = 4;
    };
    TBitmap tile(2, 2);
    tile.SetPixel(1, 0, kRed);
    TBitmap corners(3, 3);  // rows 0 and 2 differ from white, row 1 does not
    corners.SetPixel(0, 0, kRed);
    corners.SetPixel(2, 2, kBlue);
    TBitmap wide(10, 1);
    wide.SetPixel(9, 0, kRed);
    TBitmap eight(8, 2);  // a pattern tile's width
    eight.SetPixel(7, 1, kRed);
    const Case cases[] = {
        {"a rectangle in the colours there",
         [](TBitmap& b) {
             b.Canvas().Pen.Color = clWhite;
             b.Canvas().Rectangle(0, 0, 4, 4);
         },
         {}},
        {"a rectangle's outline",
         [](TBitmap& b) { b.Canvas().Rectangle(1, 1, 4, 3); },
         {1, 1, 4, 3}},
        // Only its left edge is inside, and the white fill is already there.
        {"a rectangle clipped at the edges",
         [](TBitmap& b) { b.Canvas().Rectangle(2, -5, 9, 9); },
         {2, 0, 3, 4}},
        // Only the pixels in other colours are reported, wherever they are in the fill or
        // the outline.
        {"a rectangle over its own colours but for one fill pixel",
         [](TBitmap& b) {
             b.SetPixel(2, 1, kRed);
             b.Canvas().Pen.Color = clWhite;
             b.Canvas().Rectangle(0, 0, 4, 4);
         },
         {2, 1, 3, 2}},
        {"a rectangle over its own colours but for two outline pixels",
         [](TBitmap& b) {
             b.SetPixel(3, 1, kRed);
             b.SetPixel(0, 2, kBlue);
             b.Canvas().Pen.Color = clWhite;
             b.Canvas().Rectangle(0, 0, 4, 4);
         },
         {0, 1, 4, 3}},
        {"a pixel in its own colour", [](TBitmap& b) { b.Canvas().SetPixel(1, 1, clWhite); }, {}},
        {"a pixel", [](TBitmap& b) { b.Canvas().SetPixel(3, 2, kBlue); }, {3, 2, 4, 3}},
        {"a bitmap differing in one pixel",
         [&](TBitmap& b) { b.Canvas().Draw(1, 2, tile); },
         {2, 2, 3, 3}},
        {"a bitmap clipped at the edges",
         [&](TBitmap& b) { b.Canvas().Draw(2, 3, tile); },
         {3, 3, 4, 4}},
        {"a bitmap differing in two rows apart",
         [&](TBitmap& b) { b.Canvas().Draw(1, 1, corners); },
         {1, 1, 4, 4}},
        {"a bitmap differing after its first eight pixels",
         [&](TBitmap& b) { b.Canvas().Draw(1, 2, wide); },
         {10, 2, 11, 3},
         12},
        {"an eight-pixel bitmap differing in its last pixel",
         [&](TBitmap& b) { b.Canvas().Draw(1, 1, eight); },
         {8, 2, 9, 3},
         10},
        {"a bitmap with nothing new",
         [&](TBitmap& b) {
             b.Canvas().Draw(0, 0, tile);
             b.Canvas().Draw(0, 0, tile);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap bitmap(c.width, c.height);
        std::vector<TRect> reported;
        bitmap.OnChange = [&](const TRect& changed) { reported.push_back(changed); };
        c.draw(bitmap);
        ASSERT_FALSE(reported.empty());
        const TRect& last = reported.back();
        if (c.changed.Empty()) {
            EXPECT_TRUE(last.Empty());
        } else {
            EXPECT_EQ((std::vector<int>{last.Left, last.Top, last.Right, last.Bottom}),
                      (std::vector<int>{c.changed.Left, c.changed.Top, c.changed.Right,
                                        c.changed.Bottom}));
        }
    }
}

// One pixel of a tile set in all its copies is what drawing the changed tile side by side makes,
// into partial copies at the right and bottom edges; each row's changed pixels are one report,
// and copies that have the colour already are neither written nor reported.
TEST_F(CanvasTest, SetPixelEveryChangesEveryCopyOfATilesPixel) {
    struct Case {
        const char* what;
        int x, y;  // as given; the tile's pixel is x mod 4, y mod 3
        int tileX, tileY;
        std::vector<TRect> reports;
        std::function<void(TBitmap&)> before = {};
    };
    // 13 x 10: three whole tiles of 4 x 3 and a column of a fourth across, three and a row down.
    const Case cases[] = {
        {"the first pixel, into the partial column and row",
         0,
         0,
         0,
         0,
         {{0, 0, 13, 1}, {0, 3, 13, 4}, {0, 6, 13, 7}, {0, 9, 13, 10}}},
        {"the last pixel, which no partial copy has",
         3,
         2,
         3,
         2,
         {{3, 2, 12, 3}, {3, 5, 12, 6}, {3, 8, 12, 9}}},
        {"given outside the tile", -3, 7, 1, 1, {{1, 1, 10, 2}, {1, 4, 10, 5}, {1, 7, 10, 8}}},
        {"some copies red already",
         1,
         1,
         1,
         1,
         {{5, 1, 10, 2}, {1, 4, 10, 5}},
         [](TBitmap& b) {
             b.SetPixel(1, 1, kRed);
             for (int x : {1, 5, 9}) {
                 b.SetPixel(x, 7, kRed);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBitmap tile(4, 3);
        TBitmap tiled(13, 10);
        TBitmap target(13, 10);
        if (c.before) {
            c.before(target);
        }
        std::vector<TRect> reported;
        target.OnChange = [&](const TRect& changed) { reported.push_back(changed); };
        target.Canvas().SetPixelEvery(c.x, c.y, 4, 3, kRed);
        tile.SetPixel(c.tileX, c.tileY, kRed);
        for (int y = 0; y < 10; y += 3) {
            for (int x = 0; x < 13; x += 4) {
                tiled.Canvas().Draw(x, y, tile);
            }
        }
        EXPECT_EQ(Picture(target), Picture(tiled));
        std::vector<std::vector<int>> got;
        std::vector<std::vector<int>> wanted;
        for (const TRect& r : reported) {
            got.push_back({r.Left, r.Top, r.Right, r.Bottom});
        }
        for (const TRect& r : c.reports) {
            wanted.push_back({r.Left, r.Top, r.Right, r.Bottom});
        }
        EXPECT_EQ(got, wanted);
    }
}

TEST_F(CanvasTest, SetPixelEveryWithNothingNewReportsNoChange) {
    TBitmap bitmap(5, 5);
    const auto stamp = bitmap.PixelsStamp();
    const auto revision = bitmap.Revision();
    std::vector<TRect> reported;
    bitmap.OnChange = [&](const TRect& changed) { reported.push_back(changed); };
    bitmap.Canvas().SetPixelEvery(1, 1, 2, 2, clWhite);
    bitmap.Canvas().SetPixelEvery(1, 1, 0, 2, kRed);  // no step: nothing drawn
    EXPECT_EQ(Picture(bitmap), (std::vector<std::string>(5, ".....")));
    EXPECT_EQ(bitmap.PixelsStamp(), stamp);
    EXPECT_EQ(bitmap.Revision(), revision + 2);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_TRUE(reported[0].Empty() && reported[1].Empty());
    bitmap.Canvas().SetPixelEvery(1, 1, 2, 2, kRed);
    EXPECT_NE(bitmap.PixelsStamp(), stamp);
    EXPECT_EQ(bitmap.Revision(), revision + 3);  // one drawing, however many rows it reports
}

}  // namespace
