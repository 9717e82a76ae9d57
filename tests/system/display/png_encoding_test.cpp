// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/png_encoding.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/picture_decoding.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// A raster of the given size whose pixel (x, y) is colour(x, y); the top byte set on every pixel
// where `alphaByte` is, as decoded pictures carry it.
TRaster Made(int width, int height, const std::function<std::uint32_t(int, int)>& colour,
             bool alphaByte = false) {
    TRaster raster(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            raster.Pixels[static_cast<std::size_t>(y) * width + x] =
                colour(x, y) | (alphaByte ? 0xFF000000u : 0);
        }
    }
    return raster;
}

// Colour number n of a set: far apart, so no two collide.
std::uint32_t NthColour(int n) {
    return static_cast<std::uint32_t>(n) * 0x010307u & 0xFFFFFF;
}

struct TRasterCase {
    const char* Name;
    TRaster Raster;
};

std::vector<TRasterCase> RasterCases() {
    return {
        {"one pixel", Made(1, 1, [](int, int) { return 0x123456u; })},
        // Two, four and sixteen colours pack 8, 4 and 2 pixels a byte: widths that leave a part.
        {"two colours, 13 wide", Made(13, 5, [](int x, int y) { return NthColour((x + y) % 2); })},
        {"three colours, 7 wide", Made(7, 4, [](int x, int y) { return NthColour((x * y) % 3); })},
        {"sixteen colours, 9 wide",
         Made(9, 9, [](int x, int y) { return NthColour((x + 3 * y) % 16); })},
        {"256 colours", Made(32, 8, [](int x, int y) { return NthColour(x + 32 * y); })},
        {"257 colours",
         Made(257, 2, [](int x, int y) { return y == 0 ? NthColour(x) : NthColour(256 - x); })},
        // Each row few enough for a palette, the two together too many.
        {"300 colours, 150 a row",
         Made(150, 2, [](int x, int y) { return NthColour(x + 150 * y); })},
        {"strips sharing colours in another order",
         Made(9, 6, [](int x, int y) { return NthColour(y % 2 == 0 ? x : 8 - x); })},
        {"shading, many colours", Made(37, 23,
                                       [](int x, int y) {
                                           return static_cast<std::uint32_t>(
                                               (x * 7) << 16 | (y * 11) << 8 | ((x ^ y) * 5));
                                       })},
        {"opacity byte of a decoded picture",
         Made(
             10, 3, [](int x, int) { return NthColour(x * 40); }, true)},
    };
}

// The old encoding, through the picture library's own PNG writer: what "before" decoded to.
std::string LibraryPng(const TRaster& raster) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, raster.Width, raster.Height);
    guchar* rows = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < raster.Height; ++y) {
        for (int x = 0; x < raster.Width; ++x) {
            guchar* out = rows + y * stride + 3 * x;
            const std::uint32_t pixel = raster.At(x, y);
            out[0] = static_cast<guchar>(pixel >> 16);
            out[1] = static_cast<guchar>(pixel >> 8);
            out[2] = static_cast<guchar>(pixel);
        }
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr));
    std::string bytes(buffer, size);
    g_free(buffer);
    g_object_unref(pixbuf);
    return bytes;
}

TRaster DecodedBytes(const std::string& bytes, const std::string& name) {
    {
        std::ofstream file(name, std::ios::binary);
        file << bytes;
    }
    const std::optional<TRaster> decoded = DecodePicture(name);
    EXPECT_TRUE(decoded) << name;
    return decoded.value_or(TRaster());
}

struct TOptionsCase {
    const char* Name;
    TPngOptions Options;
};

const TOptionsCase kOptionCases[] = {
    {"defaults", {}},
    {"true colour, no filter, stored", {0, TPngFilter::kNone, false}},
    {"true colour, left filter", {1, TPngFilter::kSub, false}},
    {"true colour, upper filter, best compression", {9, TPngFilter::kUp, false}},
    {"palette, best compression", {9, TPngFilter::kNone, true}},
    // Rows deflated in strips side by side, as large pictures are: a few rows a strip here.
    {"true colour in strips", {1, TPngFilter::kUp, false, 64}},
    {"palette in strips", {1, TPngFilter::kNone, true, 16}},
};

TEST(PngEncoding, DecodesToTheRastersPixelsAsTheLibrarysEncodingDid) {
    TempWindowsDir dir;
    for (const TRasterCase& raster : RasterCases()) {
        const TRaster before = DecodedBytes(LibraryPng(raster.Raster), "before.png");
        for (const TOptionsCase& options : kOptionCases) {
            SCOPED_TRACE(std::string(raster.Name) + ", " + options.Name);
            const std::string bytes = EncodePng(raster.Raster, options.Options);
            ASSERT_FALSE(bytes.empty());
            const TRaster after = DecodedBytes(bytes, "after.png");
            ASSERT_EQ(after.Width, raster.Raster.Width);
            ASSERT_EQ(after.Height, raster.Raster.Height);
            EXPECT_EQ(after.Pixels, before.Pixels);
            for (std::size_t i = 0; i < after.Pixels.size(); ++i) {
                ASSERT_EQ(after.Pixels[i], 0xFF000000u | raster.Raster.Pixels[i]) << "pixel " << i;
            }
        }
    }
}

// A picture of few colours is written with a palette: far smaller than its true-colour form.
TEST(PngEncoding, AFewColouredDesktopIsWrittenIndexedAndSmall) {
    const TRaster desktop = Made(640, 480, [](int x, int y) { return NthColour((x / 8 + y) % 4); });
    const std::string indexed = EncodePng(desktop);
    TPngOptions trueColour;
    trueColour.Palette = false;
    ASSERT_GT(indexed.size(), 26u);
    EXPECT_EQ(indexed[25], 3) << "colour type";
    EXPECT_EQ(indexed[24], 2) << "bit depth";
    EXPECT_LT(indexed.size() * 2, EncodePng(desktop, trueColour).size());
}

TEST(PngEncoding, AnEmptyOrMalformedRasterGivesNoBytes) {
    EXPECT_TRUE(EncodePng(TRaster()).empty());
    TRaster torn(4, 4);
    torn.Pixels.pop_back();
    EXPECT_TRUE(EncodePng(torn).empty());
}

}  // namespace
