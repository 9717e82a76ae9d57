// SPDX-License-Identifier: GPL-3.0-or-later
// drift's drawing of a frame's changes at 1600 x 900 into a plain raster, at the saver's default
// speed, against filling the whole raster with one colour: drawn back to back, and with the
// saver's frame interval between frames, as the saver draws them (the caches have let go of the
// frame's rows by then). Only the drawing is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "apps/drift/drift_scene.h"
#include "apps/drift/frame_rate.h"
#include "bench/support/run_benchmarks.h"

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kDefaultSpeed = 4;  // drift's, with no settings file

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void PauseBetweenFrames(bool paced) {
    if (paced) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(DriftFrameInterval(kWidth, kHeight, kDefaultSpeed)));
    }
}

void BM_DriftChanges(benchmark::State& state, bool paced) {
    TArgbImage frame(kWidth, kHeight, kOpaque);
    DriftScene scene(0);
    scene.Resize(kWidth, kHeight);
    const double step =
        DriftPhaseRate(kDefaultSpeed) * DriftFrameInterval(kWidth, kHeight, kDefaultSpeed) / 1000.0;
    double phase = 1.0;
    scene.MoveTo(phase);
    scene.DrawWhole(frame.View());
    for (auto _ : state) {
        phase += step;
        scene.MoveTo(phase);
        PauseBetweenFrames(paced);
        const auto start = std::chrono::steady_clock::now();
        if (scene.WholeDue()) {
            scene.DrawWhole(frame.View());
        } else {
            scene.DrawChanges(frame.View());
        }
        state.SetIterationTime(Seconds(start));
    }
    benchmark::DoNotOptimize(frame.Pixels().data());
}

void BM_FloorFill(benchmark::State& state, bool paced) {
    TArgbImage frame(kWidth, kHeight, kOpaque);
    TArgb colour = kOpaque;
    for (auto _ : state) {
        PauseBetweenFrames(paced);
        const auto start = std::chrono::steady_clock::now();
        FillArgb(frame.View(), colour);
        state.SetIterationTime(Seconds(start));
        colour ^= 0x00141b36u;
    }
    benchmark::DoNotOptimize(frame.Pixels().data());
}

}  // namespace

int main(int argc, char** argv) {
    for (const bool paced : {false, true}) {
        const char* const suffix = paced ? "/frame_interval" : "/back_to_back";
        const int frames = paced ? 40 : 400;
        benchmark::RegisterBenchmark((std::string("BM_DriftChanges") + suffix).c_str(),
                                     BM_DriftChanges, paced)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(frames);
        benchmark::RegisterBenchmark((std::string("BM_FloorFill") + suffix).c_str(), BM_FloorFill,
                                     paced)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(frames);
    }
    return RunBenchmarks(argc, argv);
}
