// SPDX-License-Identifier: GPL-3.0-or-later
// Painting the desktop of a 3840 x 2160 screen: a tiled pattern with a centred 1024 x 768 picture
// against a plain fill of the same screen. The composition alone runs anywhere; the whole
// painting (win.ini read, picture decoded, composed, put on the X root) runs on the X display
// DISPLAY names, whose screen should be 3840 x 2160 (xvfb-run -s "-screen 0 3840x2160x24").
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <cstdlib>
#include <string>

#include "system/display/desktop_composition.h"
#include "system/display/display.h"
#include "tests/support/temp_windows_dir.h"

namespace {

constexpr int kScreenWidth = 3840;
constexpr int kScreenHeight = 2160;
constexpr const char* kTrellis = "129 66 36 24 24 36 66 129";

TRaster Photo() {
    TRaster picture(1024, 768);
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        picture.Pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    return picture;
}

TDesktopScene Scene(bool patterned, const TRaster* picture) {
    TDesktopScene scene;
    scene.ScreenWidth = kScreenWidth;
    scene.ScreenHeight = kScreenHeight;
    scene.Monitors = {{0, 0, kScreenWidth, kScreenHeight}};
    if (patterned) {
        TPatternGrid grid{};
        for (int c = 0; c < 8; ++c) {
            grid[GridIndex(c, c)] = 1;
            grid[GridIndex(7 - c, c)] = 1;
        }
        scene.Description.Pattern = grid;
    }
    scene.Wallpaper = picture;
    return scene;
}

void BM_ComposePatternAndCentredPicture(benchmark::State& state) {
    const TRaster photo = Photo();
    const TDesktopScene scene = Scene(true, &photo);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComposeDesktop(scene));
    }
}
BENCHMARK(BM_ComposePatternAndCentredPicture)->Unit(benchmark::kMillisecond);

void BM_ComposePlainFill(benchmark::State& state) {
    const TDesktopScene scene = Scene(false, nullptr);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ComposeDesktop(scene));
    }
}
BENCHMARK(BM_ComposePlainFill)->Unit(benchmark::kMillisecond);

// A 24-bit BMP of 1024 x 768, written by the decoder's own library.
void WritePhoto(const TempWindowsDir& dir) {
    const TRaster photo = Photo();
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, 0, 8, photo.Width, photo.Height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (int y = 0; y < photo.Height; ++y) {
        for (int x = 0; x < photo.Width; ++x) {
            const std::uint32_t pixel = photo.At(x, y);
            guchar* target = pixels + y * stride + x * 3;
            target[0] = static_cast<guchar>(pixel >> 16);
            target[1] = static_cast<guchar>(pixel >> 8);
            target[2] = static_cast<guchar>(pixel);
        }
    }
    gdk_pixbuf_save(pixbuf, (dir.Path() / "PHOTO.BMP").c_str(), "bmp", nullptr, nullptr);
    g_object_unref(pixbuf);
}

void PaintFromWinIni(benchmark::State& state, const std::string& winIni) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display: DISPLAY is not set");
        return;
    }
    TempWindowsDir dir;
    WritePhoto(dir);
    dir.Write("win.ini", winIni);
    StartDisplay({});
    for (auto _ : state) {
        PaintDesktop();
    }
}

void BM_PaintPatternAndCentredPictureOnTheRoot(benchmark::State& state) {
    PaintFromWinIni(state, std::string("[Desktop]\nPattern=") + kTrellis +
                               "\nWallpaper=PHOTO.BMP\nTileWallPaper=0\n");
}
BENCHMARK(BM_PaintPatternAndCentredPictureOnTheRoot)->Unit(benchmark::kMillisecond);

void BM_PaintPlainFillOnTheRoot(benchmark::State& state) {
    PaintFromWinIni(state, "[Desktop]\nPattern=(None)\nWallpaper=(None)\n");
}
BENCHMARK(BM_PaintPlainFillOnTheRoot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
