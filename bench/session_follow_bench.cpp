// SPDX-License-Identifier: GPL-3.0-or-later
// What the session reads when it follows one burst of changes to a win.ini of about 100 MB whose
// bulk (one section of filler keys) comes before the sections it follows: the settings it keeps
// in force, then the desktop painted on the X root of a server of the benchmark's own. The floor
// is one reading of the file as the profile reads it: a key looked for in a section the file
// does not hold. Counters: `reads`, the bytes this process read in the burst (/proc/self/io)
// over the file's size; `floor_ms`, `burst_ms` and `burst_floor` the medians of paired rounds.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/by_turns.h"
#include "bench/support/font_lines.h"
#include "bench/support/private_x_server.h"
#include "bench/support/ready_mark.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "system/display/display.h"
#include "system/session/session_settings.h"
#include "tests/support/temp_windows_dir.h"

namespace {

constexpr long long kBulkBytes = 100LL * 1000 * 1000;

void WriteLargeWinIni(const TempWindowsDir& dir, int round) {
    std::ofstream out(dir.Path() / "win.ini", std::ios::binary | std::ios::trunc);
    WriteFontLines(out, kBulkBytes);
    out << "\r\n[Desktop]\r\nPattern=" << (round % 2 == 0 ? "(None)" : "129 66 36 24 24 36 66 129")
        << "\r\nWallpaper=(None)\r\nTileWallPaper=0\r\n[colors]\r\nBackground=0 128 128\r\n"
        << "[windows]\r\nCursorBlinkRate=530\r\nScreenSaveTimeOut=120\r\n";
}

// Bytes this process has read through read(2) and its kin.
long long BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value) {
        if (name == "rchar:") {
            return value;
        }
    }
    return 0;
}

// The session's step after a burst: its settings read afresh and the desktop painted.
void FollowOneBurst() {
    const TSessionSettings settings = ReadSessionSettings();
    PaintDesktop(settings.Desktop);
}

void BM_SessionFollowsOneBurst(benchmark::State& state) {
    PrivateXServer server("1024x768x24");
    if (!server.Running()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    setenv("DISPLAY", server.Display().c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    unsetenv("BACKDROP_DESKTOP");
    TempWindowsDir dir;
    StartDisplay({"xcb", {}});
    std::vector<double> burst;
    std::vector<double> floor;
    std::vector<double> reads;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The painting changes each round, as a burst of OK's writes changes it.
        WriteLargeWinIni(dir, round);
        const double size = static_cast<double>(std::filesystem::file_size(dir.Path() / "win.ini"));
        state.ResumeTiming();
        const auto timeBurst = [&] {
            const long long bytes = BytesRead();
            const long long start = MonotonicNanoseconds();
            FollowOneBurst();
            burst.push_back(static_cast<double>(MonotonicNanoseconds() - start));
            reads.push_back(static_cast<double>(BytesRead() - bytes) / size);
        };
        const auto timeFloor = [&] {
            const long long start = MonotonicNanoseconds();
            benchmark::DoNotOptimize(
                ReadProfileText(*OpenProfile(kWinIni), "no such section", "key", ""));
            floor.push_back(static_cast<double>(MonotonicNanoseconds() - start));
        };
        if (round % 2 == 0) {
            timeBurst();
            timeFloor();
        } else {
            timeFloor();
            timeBurst();
        }
        state.SetIterationTime(burst.back() / 1e9);
        ++round;
    }
    state.counters["reads"] = Median(reads);
    state.counters["burst_ms"] = Median(burst) / 1e6;
    state.counters["floor_ms"] = Median(floor) / 1e6;
    state.counters["burst_floor"] = MedianRatio(burst, floor);
}
BENCHMARK(BM_SessionFollowsOneBurst)->UseManualTime()->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
