// SPDX-License-Identifier: GPL-3.0-or-later
// The demo saver running full screen against a window that fills the screen with one colour
// at the same frame rate: CPU time of each program per second of running, and of the X server
// while each runs. Under an X server of the benchmark's own, 1600 x 900, and offscreen. The
// two run by turns; the ratio is the median of the ratios within each turn.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "apps/drift/frame_rate.h"
#include "bench/support/by_turns.h"
#include "bench/support/cpu_time.h"
#include "bench/support/private_x_server.h"
#include "bench/support/run_benchmarks.h"

namespace {

constexpr int kDefaultSpeed = 4;  // drift's, with no settings file
constexpr auto kSettle = std::chrono::seconds(1);
constexpr auto kMeasured = std::chrono::seconds(3);

struct TShare {
    double program = 0;  // CPU seconds per second
    double server = 0;
};

// Runs the program, lets it settle, then counts its CPU time and the server's over kMeasured.
bool Measure(const TProgram& program, std::vector<std::string>& environment, pid_t server,
             TShare& share) {
    const std::optional<TStarted> started = Start(program, environment);
    if (!started) {
        return false;
    }
    close(started->Output);
    std::this_thread::sleep_for(kSettle);
    const long long programBefore = ProcessCpuNanoseconds(started->Pid);
    const long long serverBefore = server > 0 ? ProcessCpuNanoseconds(server) : 0;
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kMeasured);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long long programAfter = ProcessCpuNanoseconds(started->Pid);
    const long long serverAfter = server > 0 ? ProcessCpuNanoseconds(server) : 0;
    int status = 0;
    const bool running = waitpid(started->Pid, &status, WNOHANG) == 0;
    kill(started->Pid, SIGTERM);
    waitpid(started->Pid, &status, 0);
    share.program = static_cast<double>(programAfter - programBefore) / 1e9 / seconds;
    share.server = static_cast<double>(serverAfter - serverBefore) / 1e9 / seconds;
    return running;
}

void BM_Saver(benchmark::State& state, bool x11) {
    std::string templ = (std::filesystem::temp_directory_path() / "saver-XXXXXX").string();
    if (mkdtemp(templ.data()) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::filesystem::path home = templ;
    std::unique_ptr<PrivateXServer> server;
    std::vector<std::string> environment = EnvironmentFor(x11 ? "xcb" : "offscreen");
    environment = EnvironmentWith("XDG_CONFIG_HOME", (home / "config").string(), environment);
    int width = 800;  // the offscreen platform's screen
    int height = 600;
    if (x11) {
        server = std::make_unique<PrivateXServer>("1600x900x24");
        if (!server->Running()) {
            state.SkipWithError("Xvfb did not start");
            return;
        }
        environment = EnvironmentWith("DISPLAY", server->Display(), environment);
        width = 1600;
        height = 900;
    }
    const int interval = DriftFrameInterval(width, height, kDefaultSpeed);
    const TProgram programs[] = {{DRIFT_PROGRAM, {"/s"}},
                                 {SAVER_FLOOR_PROGRAM, {std::to_string(interval)}}};
    const pid_t serverPid = server ? server->Pid() : 0;
    std::vector<TShare> drift;
    std::vector<TShare> floor;
    int first = 0;
    for (auto _ : state) {
        TShare shares[2];
        for (int k = 0; k < 2; ++k) {
            const int which = (first + k) % 2;
            if (!Measure(programs[which], environment, serverPid, shares[which])) {
                state.SkipWithError(("did not keep running: " + programs[which].Path).c_str());
                std::filesystem::remove_all(home);
                return;
            }
        }
        first = 1 - first;
        drift.push_back(shares[0]);
        floor.push_back(shares[1]);
        state.SetIterationTime(shares[0].program);
    }
    std::filesystem::remove_all(home);
    const auto column = [](const std::vector<TShare>& shares, double TShare::*part) {
        std::vector<double> values;
        for (const TShare& share : shares) {
            values.push_back(share.*part);
        }
        return values;
    };
    state.counters["fps"] = 1000.0 / interval;
    state.counters["drift_cpu_pct"] = Median(column(drift, &TShare::program)) * 100;
    state.counters["floor_cpu_pct"] = Median(column(floor, &TShare::program)) * 100;
    state.counters["ratio"] =
        MedianRatio(column(drift, &TShare::program), column(floor, &TShare::program));
    if (x11) {
        state.counters["drift_xserver_pct"] = Median(column(drift, &TShare::server)) * 100;
        state.counters["floor_xserver_pct"] = Median(column(floor, &TShare::server)) * 100;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_Saver/xvfb_1600x900", BM_Saver, true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_Saver/offscreen", BM_Saver, false)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    return RunBenchmarks(argc, argv);
}
