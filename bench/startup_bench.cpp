// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of backdrop, from process start to its loaded Desktop window, against Qt Widgets
// programs that only show a window, bare or with one line of text, and one that makes the
// Desktop window's controls with plain Qt calls. They run by turns, so that all see the same
// machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/by_turns.h"
#include "bench/support/run_benchmarks.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// The demo's Windows directory, with its screen saver, as the run command sets it up.
class DemoWindowsDir {
  public:
    DemoWindowsDir() {
        for (const auto& entry : std::filesystem::directory_iterator(DEMO_DIR)) {
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
                std::filesystem::copy_file(entry.path(), dir_.Path() / entry.path().filename());
            }
        }
        dir_.Write("DRIFT.SCR", "a screen saver\n");
    }

  private:
    TempWindowsDir dir_;  // the current directory and WINDIR of the programs started
};

// Each iteration starts the bare window, the window with a line of text, the plain Qt program
// with the Desktop window's controls and backdrop, by turns. The reported time is backdrop's;
// the ratios are medians of the ratios within each iteration. With STARTUP_BASELINE_BACKDROP
// naming another build's loaded_backdrop, that one takes its turn as well, for a before and
// after measured side by side: ratio_baseline.
void BM_StartUp(benchmark::State& state, const std::string& platform) {
    const DemoWindowsDir windowsDir;
    std::vector<std::string> environment = EnvironmentFor(platform);
    std::vector<TProgram> programs = {{MINIMAL_WINDOW_PROGRAM, {}},
                                      {MINIMAL_WINDOW_PROGRAM, {"--text"}},
                                      {PLAIN_DESKTOP_WINDOW_PROGRAM, {}},
                                      {LOADED_BACKDROP_PROGRAM, {}}};
    enum { kBare, kText, kPlain, kBackdrop, kBaseline };
    const char* baseline = std::getenv("STARTUP_BASELINE_BACKDROP");
    if (baseline != nullptr && *baseline != '\0') {
        programs.push_back({baseline, {}});
    }
    std::vector<std::vector<double>> times;
    if (!StartByTurns(state, programs, environment, kBackdrop, times)) {
        return;
    }
    state.counters["bare_ms"] = Median(times[kBare]) / 1e6;
    state.counters["text_ms"] = Median(times[kText]) / 1e6;
    state.counters["plain_ms"] = Median(times[kPlain]) / 1e6;
    state.counters["backdrop_ms"] = Median(times[kBackdrop]) / 1e6;
    state.counters["ratio_bare"] = MedianRatio(times[kBackdrop], times[kBare]);
    state.counters["ratio_text"] = MedianRatio(times[kBackdrop], times[kText]);
    state.counters["ratio_plain"] = MedianRatio(times[kBackdrop], times[kPlain]);
    if (programs.size() > kBaseline) {
        state.counters["baseline_ms"] = Median(times[kBaseline]) / 1e6;
        state.counters["ratio_baseline"] = MedianRatio(times[kBackdrop], times[kBaseline]);
    }
}

}  // namespace

// Offscreen always; the X11 platform as well when there is a display to show on.
int main(int argc, char** argv) {
    std::vector<std::string> platforms{"offscreen"};
    if (std::getenv("DISPLAY") != nullptr) {
        platforms.emplace_back("xcb");
    }
    for (const std::string& platform : platforms) {
        benchmark::RegisterBenchmark(("BM_StartUp/" + platform).c_str(), BM_StartUp, platform)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(5.0);
    }
    return RunBenchmarks(argc, argv);
}
