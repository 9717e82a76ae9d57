// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/wayland/output_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TOutputPlace Place(int x, int y, int logicalWidth, int pixelWidth) {
    // Outputs of 4:3, the height following the width.
    return {x, y, logicalWidth, logicalWidth * 3 / 4, pixelWidth, pixelWidth * 3 / 4};
}

TEST(OutputPicture, ACellIsTheScaleRoundedToWholeDevicePixels) {
    struct Case {
        TOutputPlace place;
        int cell;
        TMonitor area;
    };
    const Case cases[] = {
        {Place(0, 0, 640, 640), 1, {0, 0, 640, 480}},         // scale 1: the layout's pixels
        {Place(640, 0, 320, 640), 2, {640, 0, 320, 240}},     // scale 2
        {Place(160, 80, 320, 400), 1, {200, 100, 400, 300}},  // 1.25: one device pixel
        {Place(100, 0, 400, 600), 2, {75, 0, 300, 225}},      // 1.5: two
        {Place(0, 0, 300, 301), 1, {0, 0, 301, 225}},         // a scale just above 1
        {Place(10, 20, 0, 0), 1, {10, 20, 0, 0}},             // not described yet
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.place.PixelWidth) + " pixels for " +
                                 std::to_string(c.place.LogicalWidth);
        EXPECT_EQ(CellSizeOf(c.place), c.cell) << what;
        const TMonitor area = PictureAreaOf(c.place);
        EXPECT_EQ(area.X, c.area.X) << what;
        EXPECT_EQ(area.Y, c.area.Y) << what;
        EXPECT_EQ(area.Width, c.area.Width) << what;
        EXPECT_EQ(area.Height, c.area.Height) << what;
    }
}

// An odd number of device pixels at cell 2: the last cell is cut in half at the edge.
TEST(OutputPicture, EachPicturePixelBecomesASquareOfDevicePixels) {
    TRaster picture(3, 2);
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        picture.Pixels[i] = static_cast<std::uint32_t>(0x100 + i);
    }
    const int width = 5, height = 3, stride = 7;  // a row longer than its pixels
    std::vector<std::uint32_t> target(static_cast<std::size_t>(stride * height), 0xDEAD);
    DrawEnlarged(picture, 2, target.data(), width, height, stride * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < stride; ++x) {
            const std::uint32_t shown = target[static_cast<std::size_t>(y * stride + x)];
            if (x >= width) {
                EXPECT_EQ(shown, 0xDEADu) << "beyond the row, at " << x << "," << y;
            } else {
                EXPECT_EQ(shown, picture.At(x / 2, y / 2)) << "at " << x << "," << y;
            }
        }
    }
}

// Spread within the buffer that holds the picture in its corner, the result is the same as from a
// picture of its own: no pixel is overwritten before it is read.
TEST(OutputPicture, EnlargingInPlaceGivesWhatEnlargingACopyGives) {
    struct Case {
        int cell, pictureWidth, pictureHeight, width, height;
    };
    const Case cases[] = {{2, 7, 5, 13, 9}, {2, 4, 4, 8, 8}, {3, 5, 4, 14, 11}, {2, 1, 1, 2, 1}};
    for (const Case& c : cases) {
        TRaster picture(c.pictureWidth, c.pictureHeight);
        for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
            picture.Pixels[i] = static_cast<std::uint32_t>(0x10000 + i * 7);
        }
        const int stride = c.width + 3;
        std::vector<std::uint32_t> expected(static_cast<std::size_t>(stride * c.height), 0xBEEF);
        DrawEnlarged(picture, c.cell, expected.data(), c.width, c.height, stride * 4);
        std::vector<std::uint32_t> inPlace(expected.size(), 0xBEEF);
        for (int y = 0; y < c.pictureHeight; ++y) {
            for (int x = 0; x < c.pictureWidth; ++x) {
                inPlace[static_cast<std::size_t>(y * stride + x)] = picture.At(x, y);
            }
        }
        EnlargeInPlace(c.cell, c.pictureWidth, c.pictureHeight, inPlace.data(), c.width, c.height,
                       stride * 4);
        EXPECT_EQ(inPlace, expected) << "cell " << c.cell << ", " << c.width << "x" << c.height;
    }
}

}  // namespace
