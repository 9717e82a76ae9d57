// SPDX-License-Identifier: GPL-3.0-or-later
// Small files that claim huge pictures cost no more than the screens can show: each is decoded
// in a child process, whose peak memory is read back.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/bmp_file.h"
#include "tests/support/child_runs.h"
#include "tests/support/picture_decoding.h"
#include "tests/support/temp_windows_dir.h"

namespace {

using Bytes = std::string;

void PutBE(Bytes& bytes, std::uint32_t value) {
    for (int i = 3; i >= 0; --i) {
        bytes.push_back(static_cast<char>(value >> (8 * i)));
    }
}

// An 8-bit RLE BMP of a grey palette whose data ends at once: the decoder fills the rest.
Bytes RleBmp(int width, int height) {
    std::vector<std::uint32_t> greys;
    for (std::uint32_t i = 0; i < 256; ++i) {
        greys.push_back(i * 0x010101u);
    }
    const std::string endOfBitmap = {0, 1};
    return BmpFile(width, height, 8, 1 /* RLE8 */, endOfBitmap, greys);
}

void PutChunk(Bytes& png, const char* type, const Bytes& data) {
    PutBE(png, static_cast<std::uint32_t>(data.size()));
    const Bytes typed = type + data;
    png += typed;
    PutBE(png, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

// A 1-bit grey PNG, every pixel black, deflated row by row.
Bytes OneBitPng(int width, int height) {
    Bytes png = "\x89PNG\r\n\x1a\n";
    Bytes header;
    PutBE(header, static_cast<std::uint32_t>(width));
    PutBE(header, static_cast<std::uint32_t>(height));
    header += Bytes{1, 0, 0, 0, 0};  // 1 bit, grey, deflate, no filter kind, no interlace
    PutChunk(png, "IHDR", header);
    z_stream stream{};
    deflateInit(&stream, 9);
    std::vector<Bytef> row(1 + (static_cast<std::size_t>(width) + 7) / 8, 0);
    std::vector<Bytef> out(1 << 16);
    Bytes deflated;
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : row.data();
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            deflated.append(reinterpret_cast<const char*>(out.data()),
                            out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    PutChunk(png, "IDAT", deflated);
    PutChunk(png, "IEND", "");
    return png;
}

Bytes Svg(int width, int height) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) +
           "\"><rect width=\"100%\" height=\"100%\" fill=\"#f00\"/></svg>";
}

// What a decode gave, and how much the process's peak memory grew meanwhile, in MB.
struct Outcome {
    PictureFit fit = PictureFit::kUnreadable;
    int width = 0;
    int height = 0;
    std::uint32_t middle = 0;
    long peakGrowthMb = 0;
};

Outcome DecodeInChild(const std::string& path, std::int64_t maxPixels,
                      std::int64_t wholePixels = 0) {
    const std::string report = RunInChild([&] {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const TDecodedPicture decoded =
            DecodePictureWithin(path, maxPixels, std::max(maxPixels, wholePixels));
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const TRaster* raster = decoded.Raster ? &*decoded.Raster : nullptr;
        return std::to_string(static_cast<int>(decoded.Fit)) + " " +
               std::to_string(raster ? raster->Width : 0) + " " +
               std::to_string(raster ? raster->Height : 0) + " " +
               std::to_string(raster ? raster->At(raster->Width / 2, raster->Height / 2) : 0) +
               " " + std::to_string((after.ru_maxrss - before.ru_maxrss) / 1024);
    });
    Outcome outcome;
    int fit = -1;
    if (std::sscanf(report.c_str(), "%d %d %d %u %ld", &fit, &outcome.width, &outcome.height,
                    &outcome.middle, &outcome.peakGrowthMb) != 5) {
        ADD_FAILURE() << report;
    }
    outcome.fit = static_cast<PictureFit>(fit);
    return outcome;
}

TEST(PictureBombs, ASmallFileClaimingAHugePictureIsRefusedOrDrawnSmallerInBoundedMemory) {
    // A 1024 x 768 screen: a few times its raster of 3 MB at most.
    const std::int64_t budget = PicturePixelBudget(1024 * 768);
    const long boundMb = static_cast<long>(budget * 8 / (1024 * 1024)) + 64;
    struct Case {
        const char* name;
        Bytes file;
        PictureFit fit;
    };
    const Case cases[] = {
        {"bomb.bmp", RleBmp(20000, 20000), PictureFit::kTooLarge},
        {"bomb.png", OneBitPng(20000, 20000), PictureFit::kTooLarge},
        {"bomb.svg", Svg(30000, 30000), PictureFit::kScaledDown},
    };
    TempWindowsDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write(c.name, c.file);
        const Outcome outcome = DecodeInChild((dir.Path() / c.name).string(), budget);
        EXPECT_EQ(outcome.fit, c.fit);
        EXPECT_LE(outcome.peakGrowthMb, boundMb);
        EXPECT_LE(std::int64_t{outcome.width} * outcome.height, budget);
        if (c.fit == PictureFit::kScaledDown) {
            EXPECT_EQ(outcome.width, outcome.height);
            EXPECT_GT(std::int64_t{outcome.width} * outcome.height, budget / 2);
            EXPECT_EQ(outcome.middle, 0xFFFF0000u);
        }
    }
}

// The budget holds for pictures of ordinary sizes too: what fits is decoded whole. A photograph
// (any picture but a drawing) is decoded whole up to its own limit, a drawing keeps to the budget.
TEST(PictureBombs, APictureWithinTheBudgetIsDecodedWholeAndOneJustOverIsNot) {
    TempWindowsDir dir;
    dir.Write("small.bmp", RleBmp(100, 50));
    dir.Write("small.svg", Svg(100, 50));
    struct Case {
        const char* name;
        std::int64_t maxPixels;
        std::int64_t wholePixels;
        PictureFit fit;
        int width;
    };
    const Case cases[] = {
        {"small.bmp", 5000, 5000, PictureFit::kWhole, 100},
        {"small.bmp", 4999, 4999, PictureFit::kTooLarge, 0},
        {"small.svg", 5000, 5000, PictureFit::kWhole, 100},
        {"small.svg", 1250, 1250, PictureFit::kScaledDown, 50},
        {"small.bmp", 1250, 5000, PictureFit::kWhole, 100},
        {"small.bmp", 1250, 4999, PictureFit::kTooLarge, 0},
        {"small.svg", 1250, 5000, PictureFit::kScaledDown, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.maxPixels) +
                     ", whole up to " + std::to_string(c.wholePixels));
        const TDecodedPicture decoded =
            DecodePictureWithin((dir.Path() / c.name).string(), c.maxPixels, c.wholePixels);
        EXPECT_EQ(decoded.Fit, c.fit);
        EXPECT_EQ(decoded.FileWidth, 100);
        EXPECT_EQ(decoded.FileHeight, 50);
        EXPECT_EQ(decoded.Raster ? decoded.Raster->Width : 0, c.width);
    }
}

// A photograph far larger than a small screen still shows, at its own size, and one past the
// photograph's limit is refused as before.
TEST(PictureBombs, APhotographLargerThanTheBudgetIsDecodedWholeUpToItsOwnLimit) {
    TempWindowsDir dir;
    // A 6000 x 4000 photograph on a 1366 x 768 screen, with the limits the desktop uses.
    const std::int64_t budget = PicturePixelBudget(1366 * 768);
    dir.Write("photo.png", OneBitPng(6000, 4000));
    const Outcome photo =
        DecodeInChild((dir.Path() / "photo.png").string(), budget, WholePicturePixelLimit(budget));
    EXPECT_EQ(photo.fit, PictureFit::kWhole);
    EXPECT_EQ(photo.width, 6000);
    EXPECT_EQ(photo.height, 4000);
    dir.Write("bomb.png", OneBitPng(20000, 20000));
    EXPECT_EQ(
        DecodeInChild((dir.Path() / "bomb.png").string(), budget, WholePicturePixelLimit(budget))
            .fit,
        PictureFit::kTooLarge);
}

}  // namespace
