// SPDX-License-Identifier: GPL-3.0-or-later
// The editor on a screen scaled by 2: the grid and the sample stay sharp, and the mouse still
// speaks in the grid's own pixels.
#include <cstdlib>

#include "editor/editor_fixture.h"

namespace {

// Before main() makes the application, so that its screen is scaled. The suite's own setting,
// whoever runs it.
const bool kScaledScreen = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

class ScaledGridTest : public EditorTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kScaledScreen);
        EditorTest::SetUp();
        WriteCatalogue(StoredCatalogue());
        WriteDesktopPattern(kGems);
        OpenEditor();
    }
};

// Every pixel of the picture is a 2 x 2 block of its own colour on screen: no smoothing, no
// shift by half a pixel.
::testing::AssertionResult ShownInBlocksOfTwo(TImage& image) {
    const ui_test::TShownImage shown = ui_test::ShownImage(image);
    TBitmap& picture = image.Picture();
    if (shown.Scale != 2 || shown.Width != 2 * picture.Width() ||
        shown.Height != 2 * picture.Height()) {
        return ::testing::AssertionFailure()
               << "shown " << shown.Width << " x " << shown.Height << " at scale " << shown.Scale;
    }
    for (int y = 0; y < shown.Height; ++y) {
        for (int x = 0; x < shown.Width; ++x) {
            if (shown.At(x, y) != picture.Pixel(x / 2, y / 2)) {
                return ::testing::AssertionFailure()
                       << "screen pixel (" << x << ", " << y << ") is not picture pixel (" << x / 2
                       << ", " << y / 2 << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ScaledGridTest, TheGridAndTheSampleShowEveryPixelAsATwoByTwoBlock) {
    ASSERT_EQ(GridValue(), kGems);
    EXPECT_TRUE(ShownInBlocksOfTwo(*Editor().Image1));
    EXPECT_TRUE(ShownInBlocksOfTwo(*Editor().Image2));
    ClickCell(0, 0);  // and after a repaint of one cell
    EXPECT_TRUE(ShownInBlocksOfTwo(*Editor().Image1));
}

// The last and the first pixel of neighbouring cells, in the layout's pixels: on a scaled screen
// each lies under two screen pixels, and either way the cell is the one the layout says.
TEST_F(ScaledGridTest, TheMouseArrivesInTheGridsOwnPixels) {
    struct Case {
        int x, y;
        int column, row;
    };
    const Case cases[] = {
        {79, 10, 3, 0}, {80, 10, 4, 0}, {10, 62, 0, 2}, {10, 63, 0, 3}, {159, 147, 7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const std::uint8_t before = PatternGrid[GridIndex(c.column, c.row)];
        ReleaseButton();
        ui_test::MouseMove(*Editor().Image1, c.x + 1, c.y);
        ui_test::MouseMove(*Editor().Image1, c.x, c.y);
        ui_test::MouseDown(*Editor().Image1, c.x, c.y);
        ui_test::MouseUp(*Editor().Image1, c.x, c.y);
        EXPECT_NE(PatternGrid[GridIndex(c.column, c.row)], before);
        EXPECT_TRUE(SurfacesAgree());
    }
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
