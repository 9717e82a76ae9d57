// The image shows its bitmap on screen and hands the mouse to its handlers in its own pixels.
#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"
#include "platform/ui/ui_test_driver.h"
#include "platform/ui/ui_test_message_capture.h"
#include "test_form.h"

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
