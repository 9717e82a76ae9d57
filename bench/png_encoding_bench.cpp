// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG encoding's choices measured on whole-screen desktops as the deliveries make them: a
// pattern under a tiled sixteen-colour picture (the demo's desktop) and a pattern around a
// centred photograph, each at 1024 x 768 and 3840 x 2160. Counters: the file's size in KiB.
#include <benchmark/benchmark.h>

#include <string>

#include "system/display/desktop_composition.h"
#include "system/display/png_encoding.h"
#include "tests/support/picture_decoding.h"

namespace {

// A photograph's kind of content: smooth shading with fine grain, thousands of colours.
TRaster Photo(int width, int height) {
    TRaster photo(width, height);
    unsigned grain = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grain = grain * 1103515245u + 12345u;
            const int noise = static_cast<int>(grain >> 28) - 8;
            const auto channel = [&](int value) {
                return static_cast<std::uint32_t>(std::clamp(value + noise, 0, 255));
            };
            photo.Pixels[static_cast<std::size_t>(y) * width + x] =
                0xFF000000u | channel(x * 255 / width) << 16 | channel(y * 255 / height) << 8 |
                channel((x + y) * 128 / (width + height) + 64);
        }
    }
    return photo;
}

TRaster Desktop(int width, int height, bool photo) {
    static const std::optional<TRaster> tiles = DecodePicture(DEMO_DIR "/TILES.BMP");
    const TRaster picture = photo ? Photo(width * 3 / 5, height * 3 / 5) : *tiles;
    TDesktopScene scene;
    scene.ScreenWidth = width;
    scene.ScreenHeight = height;
    scene.Monitors = {{0, 0, width, height}};
    scene.Description.Background = 0x808000;
    scene.Description.Pattern = TPatternGrid{};
    for (int c = 0; c < 8; ++c) {
        (*scene.Description.Pattern)[GridIndex(c, c)] = 1;
        (*scene.Description.Pattern)[GridIndex(7 - c, c)] = 1;
    }
    scene.Description.Tiled = !photo;
    scene.Wallpaper = &picture;
    return ComposeDesktop(scene);
}

void BM_EncodePng(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width == 1024 ? 768 : 2160;
    const TRaster desktop = Desktop(width, height, state.range(1) != 0);
    TPngOptions options;
    options.Level = static_cast<int>(state.range(2));
    options.Filter = static_cast<TPngFilter>(state.range(3));
    options.Palette = state.range(4) != 0;
    std::size_t size = 0;
    for (auto _ : state) {
        size = EncodePng(desktop, options).size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["kib"] = static_cast<double>(size) / 1024;
}
BENCHMARK(BM_EncodePng)
    ->ArgNames({"width", "photo", "level", "filter", "palette"})
    ->ArgsProduct({{1024, 3840}, {0, 1}, {0, 1, 3, 6}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
