// SPDX-License-Identifier: GPL-3.0-or-later
// One repaint of two 1920 x 1080 Wayland outputs side by side, the session's own drawing into
// their shared-memory buffers (a tiled pattern with a centred 640 x 480 picture on each, and a
// tiled picture), against a plain fill of the same buffers with one colour: what a client must
// do at the least to show a new picture. The commits that follow are the same for both.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "system/display/wayland/output_picture.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::size_t kStride = kWidth * 4;

// Memory as a wl_shm buffer has it: a shared mapping of a memory file.
class SharedBuffer {
  public:
    SharedBuffer() {
        const int file = memfd_create("bench", MFD_CLOEXEC);
        if (file < 0 || ftruncate(file, kStride * kHeight) != 0) {
            throw std::runtime_error("no shared memory");
        }
        void* memory =
            mmap(nullptr, kStride * kHeight, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
        close(file);
        if (memory == MAP_FAILED) {
            throw std::runtime_error("no shared memory");
        }
        pixels_ = static_cast<std::uint32_t*>(memory);
        std::fill(pixels_, pixels_ + kWidth * kHeight, 0u);  // mapped in before measuring
    }
    ~SharedBuffer() { munmap(pixels_, kStride * kHeight); }
    SharedBuffer(const SharedBuffer&) = delete;
    SharedBuffer& operator=(const SharedBuffer&) = delete;
    std::uint32_t* Pixels() const { return pixels_; }

  private:
    std::uint32_t* pixels_ = nullptr;
};

TRaster Photo() {
    TRaster picture(640, 480);
    for (std::size_t i = 0; i < picture.Pixels.size(); ++i) {
        picture.Pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    return picture;
}

// Two descriptions that differ, so that every repaint is a change.
std::array<TDesktopDescription, 2> Descriptions(bool tiled) {
    std::array<TDesktopDescription, 2> descriptions{};
    for (int d = 0; d < 2; ++d) {
        TPatternGrid grid{};
        for (int c = 0; c < 8; ++c) {
            grid[GridIndex(c, (c + d) % 8)] = 1;
            grid[GridIndex(7 - c, c)] = 1;
        }
        descriptions[d].Pattern = grid;
        descriptions[d].Background = d == 0 ? 0x00808000 : 0x00404080;
        descriptions[d].Tiled = tiled;
    }
    return descriptions;
}

void Repaint(benchmark::State& state, bool tiled, int scaleNumerator) {
    const TRaster photo = Photo();
    const auto descriptions = Descriptions(tiled);
    SharedBuffer left, right;
    // The layout's pixels for the output's 1920 x 1080 device pixels at the scale.
    const int logicalWidth = kWidth * 4 / scaleNumerator;
    const int logicalHeight = kHeight * 4 / scaleNumerator;
    const std::array<TOutputPlace, 2> places = {
        TOutputPlace{0, 0, logicalWidth, logicalHeight, kWidth, kHeight},
        TOutputPlace{logicalWidth, 0, logicalWidth, logicalHeight, kWidth, kHeight}};
    std::size_t round = 0;
    for (auto _ : state) {
        const TDesktopDescription& description = descriptions[round++ % 2];
        DrawOutputPicture(description, &photo, places[0], left.Pixels(), kStride);
        DrawOutputPicture(description, &photo, places[1], right.Pixels(), kStride);
        benchmark::ClobberMemory();
    }
}

void BM_RepaintTwoOutputsPatternAndCentredPicture(benchmark::State& state) {
    Repaint(state, false, 4);
}
BENCHMARK(BM_RepaintTwoOutputsPatternAndCentredPicture)->Unit(benchmark::kMillisecond);

void BM_RepaintTwoOutputsTiledPicture(benchmark::State& state) {
    Repaint(state, true, 4);
}
BENCHMARK(BM_RepaintTwoOutputsTiledPicture)->Unit(benchmark::kMillisecond);

// At scale 2 every picture pixel is drawn as a 2 x 2 square.
void BM_RepaintTwoOutputsPatternAndCentredPictureAtScale2(benchmark::State& state) {
    Repaint(state, false, 8);
}
BENCHMARK(BM_RepaintTwoOutputsPatternAndCentredPictureAtScale2)->Unit(benchmark::kMillisecond);

void BM_PlainFillOfTheSameBuffers(benchmark::State& state) {
    SharedBuffer left, right;
    std::uint32_t colour = 0x008080;
    for (auto _ : state) {
        std::fill(left.Pixels(), left.Pixels() + kWidth * kHeight, colour);
        std::fill(right.Pixels(), right.Pixels() + kWidth * kHeight, colour);
        colour ^= 0x00FFFFFF;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFillOfTheSameBuffers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
