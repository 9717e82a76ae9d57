// SPDX-License-Identifier: GPL-3.0-or-later
// The image shows its bitmap on screen and hands the mouse to its handlers in its own pixels.
#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"
#include "test_form.h"
#include "tests/support/ui/message_capture.h"
#include "tests/support/ui/test_driver.h"

namespace {

using Events = std::vector<std::string>;

constexpr TColor kRed = 0x0000FF;

class ImageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_test::ShowAndActivate(form_);
        form_.Mouse.clear();
    }
    void TearDown() override { SetSysColor(COLOR_BACKGROUND, savedBackground_); }

    TColor savedBackground_ = GetSysColor(COLOR_BACKGROUND);
    ui_test::MessageCapture messages_;
    TTestForm form_;
};

TEST_F(ImageTest, ThePictureIsMadeAtTheImagesSizeWhenFirstDrawnOn) {
    EXPECT_FALSE(form_.Image1->HasPicture());
    form_.Image1->Canvas().SetPixel(0, 0, kRed);
    EXPECT_EQ(form_.Image1->Picture().Width(), 80);
    EXPECT_EQ(form_.Image1->Picture().Height(), 60);
}

TEST_F(ImageTest, TheScreenShowsTheBitmapAtOneToOne) {
    TCanvas& canvas = form_.Image1->Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = kRed;
    canvas.Rectangle(0, 0, 80, 60);
    canvas.SetPixel(40, 30, clBlack);
    struct Case {
        int x, y;
        TColor shown;
    };
    for (const Case& c : {Case{0, 0, clBlack}, Case{79, 59, clBlack}, Case{1, 1, kRed},
                          Case{40, 30, clBlack}, Case{41, 30, kRed}, Case{78, 58, kRed}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(ui_test::ShownPixel(*form_.Image1, c.x, c.y), c.shown);
    }
}

// A handler's drawing shows without any call to repaint, and a change of the desktop colour
// shows in the next drawing in it.
TEST_F(ImageTest, WhatAHandlerDrawsShowsInTheCurrentColours) {
    form_.Extra["Image1MouseDown"] = [this] {
        TCanvas& canvas = form_.Image1->Canvas();
        canvas.Pen.Color = clBackground;
        canvas.Brush.Color = clBackground;
        canvas.Rectangle(0, 0, 10, 10);
    };
    SetSysColor(COLOR_BACKGROUND, 0x00336699);
    ui_test::MouseDown(*form_.Image1, 5, 5);
    ui_test::MouseUp(*form_.Image1, 5, 5);
    EXPECT_EQ(ui_test::ShownPixel(*form_.Image1, 5, 5), 0x00336699);

    SetSysColor(COLOR_BACKGROUND, 0x00102030);
    EXPECT_EQ(ui_test::ShownPixel(*form_.Image1, 5, 5), 0x00336699);  // drawn before the change
    ui_test::MouseDown(*form_.Image1, 5, 5);
    ui_test::MouseUp(*form_.Image1, 5, 5);
    EXPECT_EQ(ui_test::ShownPixel(*form_.Image1, 5, 5), 0x00102030);
    EXPECT_EQ(form_.Image1->Picture().Pixel(9, 9), 0x00102030);
}

// Drawings after the first repaint change only what they cover; what shows stays the whole
// picture, pixel for pixel.
TEST_F(ImageTest, SmallDrawingsAfterARepaintShowTheWholePicture) {
    TCanvas& canvas = form_.Image1->Canvas();
    canvas.Brush.Color = kRed;
    canvas.Rectangle(0, 0, 80, 60);
    ui_test::ShownImage(*form_.Image1);
    canvas.SetPixel(79, 59, clWhite);
    canvas.Pen.Color = clWhite;
    canvas.Rectangle(10, 5, 13, 9);
    ui_test::ShownImage(*form_.Image1);
    TBitmap tile(2, 2);
    canvas.Draw(78, 0, tile);
    canvas.Draw(-1, 58, tile);
    const ui_test::TShownImage shown = ui_test::ShownImage(*form_.Image1);
    const TBitmap& picture = form_.Image1->Picture();
    ASSERT_EQ(shown.Width, static_cast<int>(80 * shown.Scale));
    int differing = 0;
    for (int y = 0; y < shown.Height; ++y) {
        for (int x = 0; x < shown.Width; ++x) {
            const int px = static_cast<int>((x + 0.5) / shown.Scale);
            const int py = static_cast<int>((y + 0.5) / shown.Scale);
            differing += shown.At(x, y) != picture.Pixel(px, py) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(shown.At(0, static_cast<int>(59 * shown.Scale)), clWhite);
}

// A rendering of the image anywhere else (a grab) shows what the window shows, after drawings
// that were repainted into the window only, and after more drawings since the last rendering.
TEST_F(ImageTest, ARenderingElsewhereShowsWhatTheWindowShows) {
    TCanvas& canvas = form_.Image1->Canvas();
    canvas.Brush.Color = kRed;
    canvas.Rectangle(0, 0, 80, 60);
    ui_test::ShownImage(*form_.Image1);
    const auto sameAsWindow = [this] {
        const ui_test::TShownImage window = ui_test::ShownImage(*form_.Image1);
        const ui_test::TShownImage rendered = ui_test::RenderedImage(*form_.Image1);
        EXPECT_EQ(rendered.Width, window.Width);
        EXPECT_EQ(rendered.Height, window.Height);
        EXPECT_TRUE(rendered.Pixels == window.Pixels);
    };
    canvas.SetPixel(3, 4, clBlack);
    canvas.Pen.Color = clWhite;
    canvas.Rectangle(10, 5, 30, 9);
    {
        SCOPED_TRACE("first rendering");
        sameAsWindow();
    }
    canvas.SetPixel(79, 59, clBlack);
    canvas.Brush.Color = clBlack;
    canvas.Rectangle(40, 20, 44, 50);
    {
        SCOPED_TRACE("after more drawings");
        sameAsWindow();
    }
    EXPECT_EQ(ui_test::ShownPixel(*form_.Image1, 42, 30), clBlack);
}

// Where the picture no longer reaches, the image shows the window's background again, not what
// the picture showed there before it shrank.
TEST_F(ImageTest, APictureMadeNarrowerLeavesTheRestToTheWindow) {
    const TColor background = ui_test::ShownPixel(*form_.Image1, 60, 10);
    TCanvas& canvas = form_.Image1->Canvas();
    canvas.Brush.Color = kRed;
    canvas.Rectangle(0, 0, 80, 60);
    ASSERT_EQ(ui_test::ShownPixel(*form_.Image1, 60, 10), kRed);
    ASSERT_NE(background, kRed);
    form_.Image1->Picture().SetWidth(40);
    EXPECT_EQ(ui_test::ShownPixel(*form_.Image1, 60, 10), background);
    EXPECT_EQ(ui_test::ShownPixel(*form_.Image1, 20, 10), kRed);
}

TEST_F(ImageTest, TheMouseComesInTheImagesPixels) {
    TImage& image = *form_.Image1;
    ui_test::MouseMove(image, 10, 20);
    ui_test::MouseDown(image, 10, 20);
    ui_test::MouseMove(image, 30, 40);
    // Out past the right and bottom edges the held button keeps the moves coming.
    ui_test::MouseMove(image, 95, 70);
    ui_test::MouseUp(image, 95, 70);
    ui_test::MouseMove(image, 2, 3);
    EXPECT_EQ(form_.Mouse, (Events{"move 10,20", "down 10,20", "move 30,40 held", "move 95,70 held",
                                   "up 95,70", "move 2,3"}));
}

}  // namespace
