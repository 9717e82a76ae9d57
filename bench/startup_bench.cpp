// Start-up of backdrop, from process start to its loaded Desktop window, against a Qt Widgets
// program that only shows a window, bare or with one line of text. They run by turns, so that
// all see the same machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/ready_mark.h"
#include "tests/support/temp_windows_dir.h"

extern char** environ;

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

// The environment of this process with QT_QPA_PLATFORM set to `platform`.
std::vector<std::string> EnvironmentFor(const std::string& platform) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind("QT_QPA_PLATFORM=", 0) != 0) {
            environment.emplace_back(*entry);
        }
    }
    environment.push_back("QT_QPA_PLATFORM=" + platform);
    return environment;
}

// A program to start and the arguments it gets.
struct TProgram {
    const char* Path;
    std::vector<std::string> Arguments;
};

// Starts the program and waits for its ready mark; nanoseconds from just before the start to the
// mark, or nothing if the program printed none or failed. Its messages go nowhere.
std::optional<long long> TimeToReady(const TProgram& program,
                                     std::vector<std::string>& environment) {
    int out[2];
    if (pipe(out) != 0) {
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments{program.Path};
    arguments.insert(arguments.end(), program.Arguments.begin(), program.Arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    const long long start = MonotonicNanoseconds();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.Path, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    if (spawned == 0) {
        char buffer[64];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
            output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(out[0]);
    if (spawned != 0) {
        return std::nullopt;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::optional<long long> mark = ParseReadyMark(output);
    if (!mark || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return *mark - start;
}

// Each iteration starts the bare window, the window with a line of text and backdrop, the one
// that goes first moving round from one iteration to the next. The reported time is backdrop's.
void BM_StartUp(benchmark::State& state, const std::string& platform) {
    const DemoWindowsDir windowsDir;
    std::vector<std::string> environment = EnvironmentFor(platform);
    const TProgram programs[] = {{MINIMAL_WINDOW_PROGRAM, {}},
                                 {MINIMAL_WINDOW_PROGRAM, {"--text"}},
                                 {LOADED_BACKDROP_PROGRAM, {}}};
    constexpr int kCount = 3;
    constexpr int kBackdrop = 2;
    double totals[kCount] = {};
    int first = 0;
    for (auto _ : state) {
        double times[kCount] = {};
        for (int k = 0; k < kCount; ++k) {
            const int which = (first + k) % kCount;
            const std::optional<long long> time = TimeToReady(programs[which], environment);
            if (!time) {
                state.SkipWithError("a program did not report its window ready");
                return;
            }
            times[which] = static_cast<double>(*time);
        }
        first = (first + 1) % kCount;
        for (int k = 0; k < kCount; ++k) {
            totals[k] += times[k];
        }
        state.SetIterationTime(times[kBackdrop] / 1e9);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = totals[0] / runs / 1e6;
    state.counters["text_ms"] = totals[1] / runs / 1e6;
    state.counters["backdrop_ms"] = totals[kBackdrop] / runs / 1e6;
    state.counters["ratio_bare"] = totals[kBackdrop] / totals[0];
    state.counters["ratio_text"] = totals[kBackdrop] / totals[1];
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
