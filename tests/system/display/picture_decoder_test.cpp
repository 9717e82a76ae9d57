// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/picture_decoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/bmp_file.h"
#include "tests/support/picture_decoding.h"
#include "tests/support/temp_windows_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Four colours every small BMP below draws with, as raster pixels.
const std::vector<std::uint32_t> kPalette = {0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};

// A BMP drawn with the first `paletteSize` colours of kPalette.
std::string Bmp(int width, int height, int bits, int compression, const Bytes& data,
                int paletteSize) {
    // The data goes over by range, so zero bytes in it are kept. A paletteSize of 0 gives an empty
    // palette, as for 24 bits, and it may not exceed the four colours of kPalette.
    return BmpFile(width, height, bits, compression, std::string(data.begin(), data.end()),
                   {kPalette.begin(), kPalette.begin() + paletteSize});
}

// Uncompressed rows of palette indices (top row first), packed and padded as BMP stores them.
Bytes PackedRows(const std::vector<std::vector<int>>& rows, int bits) {
    Bytes data;
    // BMP files store the bottom row first, so the rows are walked backwards.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        Bytes line;
        if (bits == 24) {
            for (const int index : *row) {
                // Three low bytes, lowest first, give the blue, green, red order of a 24-bit BMP:
                // 0xFF0000 is stored as 00 00 FF.
                PutLE(line, kPalette[static_cast<std::size_t>(index)], 3);
            }
        } else {
            const int perByte = 8 / bits;
            for (std::size_t i = 0; i < row->size(); i += static_cast<std::size_t>(perByte)) {
                int byte = 0;
                for (int k = 0; k < perByte; ++k) {
                    const std::size_t at = i + static_cast<std::size_t>(k);
                    // A row that ends inside a byte is filled up with index 0.
                    const int index = at < row->size() ? (*row)[at] : 0;
                    // The leftmost pixel takes the highest bits. At 4 bits the row 1 2 3 0 2
                    // becomes 0x12, 0x30, 0x20; at 1 bit 1 0 1 1 0 becomes 0xB0.
                    byte |= index << (8 - bits * (k + 1));
                }
                line.push_back(static_cast<std::uint8_t>(byte));
            }
        }
        // BMP rows end on a multiple of four bytes: five 24-bit pixels take 15 bytes and one of
        // padding.
        while (line.size() % 4 != 0) {
            line.push_back(0);
        }
        data.insert(data.end(), line.begin(), line.end());
    }
    return data;
}

// For both kinds of case rows is what the decoder must give, top row first; encoded is used only
// when compression is not 0, and must then be kept in step with rows by hand.
struct BmpCase {
    const char* name;
    int bits;
    int compression;  // 0 none, 1 RLE8, 2 RLE4
    std::vector<std::vector<int>> rows;
    Bytes encoded;  // for the compressed ones: bottom row first
};

class BmpDecoding : public testing::TestWithParam<BmpCase> {};

TEST_P(BmpDecoding, GivesThePixelsTopRowFirst) {
    const BmpCase& c = GetParam();
    TempWindowsDir dir;
    const int width = static_cast<int>(c.rows.front().size());
    const int height = static_cast<int>(c.rows.size());
    const Bytes data = c.compression == 0 ? PackedRows(c.rows, c.bits) : c.encoded;
    // 1 bit has room for two colours, 4 and 8 bits get all four, and 24 bits carry their colours
    // in the pixels.
    const int paletteSize = c.bits == 24 ? 0 : std::min(4, 1 << c.bits);
    dir.Write("picture.bmp", Bmp(width, height, c.bits, c.compression, data, paletteSize));

    const std::optional<TRaster> picture = DecodePicture((dir.Path() / "picture.bmp").string());
    ASSERT_TRUE(picture) << c.name;
    ASSERT_EQ(picture->Width, width);
    ASSERT_EQ(picture->Height, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int index = c.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // BMP pixels come back opaque, so the top byte is 0xFF over the palette's colour.
            EXPECT_EQ(picture->At(x, y), 0xFF000000u | kPalette[static_cast<std::size_t>(index)])
                << c.name << " at " << x << "," << y;
        }
    }
}

// The RLE8 data reads: 0 5 announces five literal pixels, 0 3 2 1 1, then a padding byte; 0 0 ends
// the row; 3 1, 1 2, 1 3 are runs giving 1 1 1 2 3; 0 0 ends that row and 0 1 the bitmap. RLE4
// packs two pixels a byte, so 3 0x11 gives 1 1 1 and 2 0x23 gives 2 3.
INSTANTIATE_TEST_SUITE_P(
    EveryKindASixteenBitSystemWrote, BmpDecoding,
    testing::Values(BmpCase{"1 bit", 1, 0, {{1, 0, 1, 1, 0}, {0, 1, 0, 0, 1}}, {}},
                    BmpCase{"4 bits", 4, 0, {{1, 2, 3, 0, 2}, {0, 3, 2, 1, 1}}, {}},
                    BmpCase{"8 bits", 8, 0, {{1, 2, 3, 0, 2}, {0, 3, 2, 1, 1}}, {}},
                    BmpCase{"24 bits", 24, 0, {{1, 2, 3, 0, 2}, {0, 3, 2, 1, 1}}, {}},
                    // Bottom row in absolute mode (padded to a word), the top one in runs.
                    BmpCase{"RLE8", 8, 1, {{1, 1, 1, 2, 3}, {0, 3, 2, 1, 1}}, {0, 5, 0, 3, 2, 1, 1,
                                                                               0, 0, 0, 3, 1, 1, 2,
                                                                               1, 3, 0, 0, 0, 1}},
                    BmpCase{"RLE4",
                            4,
                            2,
                            {{1, 1, 1, 2, 3}, {0, 3, 2, 1, 1}},
                            {0, 5, 0x03, 0x21, 0x10, 0, 0, 0, 3, 0x11, 2, 0x23, 0, 0, 0, 1}}),
    [](const testing::TestParamInfo<BmpCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "1 bit" becomes
        // 1_bit.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') {
                ch = '_';
            }
        }
        return name;
    });

// A picture made by the decoder's own library, saved in `type` with its options.
void SavePixbuf(const std::string& path, const char* type, bool alpha) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha ? 1 : 0, 8, 16, 8);
    ASSERT_NE(pixbuf, nullptr);
    gdk_pixbuf_fill(pixbuf, alpha ? 0x20408080u : 0x204080FFu);  // RRGGBBAA
    GError* error = nullptr;
    const gboolean saved = gdk_pixbuf_save(pixbuf, path.c_str(), type, &error, nullptr);
    // Released before the assertion below, which returns from the function when it fails.
    g_object_unref(pixbuf);
    if (error != nullptr) {
        ADD_FAILURE() << error->message;
        g_clear_error(&error);
    }
    ASSERT_TRUE(saved);
}

TEST(PictureDecoding, PngKeepsItsOpacityAndJpegItsColours) {
    TempWindowsDir dir;
    const std::string png = (dir.Path() / "translucent.png").string();
    SavePixbuf(png, "png", true);
    const std::optional<TRaster> fromPng = DecodePicture(png);
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(fromPng->Width, 16);
    EXPECT_EQ(fromPng->Height, 8);
    // The fill was RRGGBBAA and the raster is AARRGGBB, so 0x20408080 is read back as 0x80204080.
    // The pixel checked is the last one of the picture.
    EXPECT_EQ(fromPng->At(15, 7), 0x80204080u);

    const std::string jpeg = (dir.Path() / "photo.jpg").string();
    SavePixbuf(jpeg, "jpeg", false);
    const std::optional<TRaster> fromJpeg = DecodePicture(jpeg);
    ASSERT_TRUE(fromJpeg);
    const std::uint32_t pixel = fromJpeg->At(3, 3);
    EXPECT_EQ(pixel >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), 0x20, 6);  // JPEG is lossy
    EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), 0x40, 6);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 0x80, 6);
}

TEST(PictureDecoding, AMissingOrUnreadableFileGivesNoPicture) {
    TempWindowsDir dir;
    dir.Write("text.bmp", "this is not a picture\n");
    dir.Write("empty.png", "");
    const std::string truncated = Bmp(64, 64, 24, 0, Bytes(10, 0), 0);
    // Ten bytes of data could not fill 64 x 64 pixels anyway, and the cut to 30 bytes ends inside
    // the headers, which take 54 in a plain BMP.
    dir.Write("short.bmp", truncated.substr(0, 30));
    for (const char* name : {"missing.bmp", "text.bmp", "empty.png", "short.bmp"}) {
        EXPECT_FALSE(DecodePicture((dir.Path() / name).string())) << name;
    }
    EXPECT_FALSE(DecodePicture(dir.Path().string())) << "a directory";
}

}  // namespace

namespace {

// The screen-sized pictures of the default directory: read whole, at their size, with the
// colours the drawing gave them (HORIZON's sea at the bottom, NIGHT's moon at its place).
TEST(PictureDecoding, TheDefaultDirectorysScreenSizedPicturesAreRead) {
    const std::string demo = std::string(TEST_SOURCE_DIR) + "/../../../demo/";
    struct Case {
        const char* file;
        int width;
        int height;
    };
    for (const Case& c : {Case{"HORIZON.BMP", 1920, 1080}, Case{"HILLS.BMP", 1920, 1080},
                          Case{"NIGHT.BMP", 2560, 1440}}) {
        SCOPED_TRACE(c.file);
        const auto picture = DecodePicture(demo + c.file);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->Width, c.width);
        EXPECT_EQ(picture->Height, c.height);
    }
    const auto horizon = DecodePicture(demo + "HORIZON.BMP");
    ASSERT_TRUE(horizon);
    // The mask leaves out the opacity byte; 1079 is the last of 1080 rows.
    EXPECT_EQ(horizon->At(0, 1079) & 0xFFFFFF, 0x0A1F2Eu);  // the sea's darkest row
    const auto night = DecodePicture(demo + "NIGHT.BMP");
    ASSERT_TRUE(night);
    EXPECT_EQ(night->At(1800, 380) & 0xFFFFFF, 0xF1E9C6u);  // the crescent's left part
}

}  // namespace
