// SPDX-License-Identifier: GPL-3.0-or-later
// From process start to a window with the pattern catalogue listed: backdrop's Desktop window
// and patternpad's editor against a plain Qt program that reads the same names, sorts them once
// and puts them into an editable combo box in one batch. The three run by turns, so that all see
// the same machine; the ratios are medians of the ratios within each turn.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/by_turns.h"
#include "bench/support/catalogue_fixture.h"
#include "bench/support/run_benchmarks.h"

namespace {

void BM_CatalogueLoad(benchmark::State& state, const std::string& platform, int patterns,
                      CatalogueFixture::TOrder order) {
    const CatalogueFixture catalogue(patterns, order);
    std::vector<std::string> environment = EnvironmentFor(platform);
    const std::vector<TProgram> programs = {{CATALOGUE_FLOOR_PROGRAM, {}},
                                            {LOADED_BACKDROP_PROGRAM, {}},
                                            {LOADED_PATTERNPAD_PROGRAM, {}}};
    enum { kFloor, kBackdrop, kPatternpad };
    std::vector<std::vector<double>> times;
    if (!StartByTurns(state, programs, environment, kBackdrop, times)) {
        return;
    }
    state.counters["floor_ms"] = Median(times[kFloor]) / 1e6;
    state.counters["backdrop_ms"] = Median(times[kBackdrop]) / 1e6;
    state.counters["patternpad_ms"] = Median(times[kPatternpad]) / 1e6;
    state.counters["backdrop_floor"] = MedianRatio(times[kBackdrop], times[kFloor]);
    state.counters["patternpad_floor"] = MedianRatio(times[kPatternpad], times[kFloor]);
}

}  // namespace

// Offscreen always; the X11 platform as well when there is a display to show on.
int main(int argc, char** argv) {
    std::vector<std::string> platforms{"offscreen"};
    if (std::getenv("DISPLAY") != nullptr) {
        platforms.emplace_back("xcb");
    }
    using enum CatalogueFixture::TOrder;
    struct Size {
        int patterns;
        CatalogueFixture::TOrder order;
        const char* name;
        int turns;
    };
    const Size sizes[] = {{1000, ByName, "1000", 20},
                          {10000, ByName, "10000", 20},
                          {10000, Shuffled, "10000_shuffled", 20},
                          {100000, Shuffled, "100000_shuffled", 5}};
    for (const std::string& platform : platforms) {
        for (const Size& size : sizes) {
            benchmark::RegisterBenchmark(("BM_CatalogueLoad/" + platform + "/" + size.name).c_str(),
                                         BM_CatalogueLoad, platform, size.patterns, size.order)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(size.turns);
        }
    }
    return RunBenchmarks(argc, argv);
}
