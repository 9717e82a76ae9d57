// SPDX-License-Identifier: GPL-3.0-or-later
// GNOME's picture after an OK: from win.ini to picture-uri naming the new picture (the desktop
// read, its wallpaper decoded, the whole screen composed, encoded as PNG, written whole and
// flushed, the settings applied), against a plain `gsettings set` of a picture that exists, the
// two by turns in each round. Each round changes the desktop colour, so every OK makes a new
// picture. The settings go to GSettings' keyfile store in a folder of the benchmark's own.
#include <benchmark/benchmark.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/by_turns.h"
#include "bench/support/spawned_program.h"
#include "system/display/display.h"
#include "system/display/scene_pictures.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// A photograph's kind of content: smooth shading with fine grain, thousands of colours.
void WritePhoto(const std::filesystem::path& path, int width, int height) {
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, 0, 8, width, height);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    unsigned grain = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            grain = grain * 1103515245u + 12345u;
            const int noise = static_cast<int>(grain >> 28) - 8;
            guchar* target = pixels + y * stride + x * 3;
            target[0] = static_cast<guchar>(std::clamp(x * 255 / width + noise, 0, 255));
            target[1] = static_cast<guchar>(std::clamp(y * 255 / height + noise, 0, 255));
            target[2] = static_cast<guchar>(
                std::clamp((x + y) * 128 / (width + height) + 64 + noise, 0, 255));
        }
    }
    gdk_pixbuf_save(pixbuf, path.c_str(), "bmp", nullptr, nullptr);
    g_object_unref(pixbuf);
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Runs a program to its end; false when it did not start or failed.
bool RunToEnd(const TProgram& program, std::vector<std::string>& environment) {
    const std::optional<TStarted> started = Start(program, environment);
    if (!started) {
        return false;
    }
    char buffer[256];
    while (read(started->Output, buffer, sizeof buffer) > 0) {
    }
    close(started->Output);
    int status = 0;
    waitpid(started->Pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string GsettingsProgram() {
    for (const char* candidate : {"/usr/bin/gsettings", "/bin/gsettings"}) {
        if (access(candidate, X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// GSettings keeps one store for the life of the process: one home for every benchmark, its
// configuration (the keyfile store) and data (the pictures) folders.
class TSettingsHome {
  public:
    TSettingsHome() {
        std::string made = (std::filesystem::temp_directory_path() / "gnome-XXXXXX").string();
        if (mkdtemp(made.data()) == nullptr) {
            std::abort();
        }
        path_ = made;
        std::filesystem::create_directories(path_ / "config");
        std::filesystem::create_directories(path_ / "data");
        setenv("XDG_CONFIG_HOME", (path_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
        setenv("BACKDROP_DESKTOP", "gnome", 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    ~TSettingsHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TSettingsHome(const TSettingsHome&) = delete;
    TSettingsHome& operator=(const TSettingsHome&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const TSettingsHome& SettingsHome() {
    static const TSettingsHome home;
    return home;
}

// Scenes: the demo's (its pattern and 64 x 64 sixteen-colour picture tiled), and a pattern with
// a photograph of 0.6 of the screen's width centred.
enum class Scene { kDemoTiled, kCentredPhoto };

void BM_GnomePictureAfterOk(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const auto scene = static_cast<Scene>(state.range(2));
    const std::string gsettings = GsettingsProgram();
    if (gsettings.empty()) {
        state.SkipWithError("gsettings is not installed");
        return;
    }
    TempWindowsDir dir;
    const std::filesystem::path& home = SettingsHome().Path();
    std::filesystem::copy_file(DEMO_DIR "/TILES.BMP", dir.Path() / "TILES.BMP");
    WritePhoto(dir.Path() / "PHOTO.BMP", width * 3 / 5, height * 3 / 5);
    const std::string desktop = scene == Scene::kDemoTiled
                                    ? "Pattern=129 66 36 24 24 36 66 129\nWallpaper=TILES.BMP\n"
                                      "TileWallPaper=1\n"
                                    : "Pattern=129 66 36 24 24 36 66 129\nWallpaper=PHOTO.BMP\n"
                                      "TileWallPaper=0\n";
    StartDisplay({"offscreen", {{0, 0, width, height}}});
    const std::filesystem::path existing = home / "data/existing.png";
    std::ofstream(existing, std::ios::binary) << EncodePng(TRaster(8, 8, 0x808080));

    std::vector<std::string> environment = EnvironmentWith("GSETTINGS_BACKEND", "keyfile");
    std::vector<double> okTimes;
    std::vector<double> floorTimes;
    int round = 0;
    for (auto _ : state) {
        {
            // Another colour each round: a picture the desktop has not seen.
            std::ofstream winIni(dir.Path() / "win.ini", std::ios::trunc);
            winIni << "[colors]\nBackground=" << (round % 2 == 0 ? "0 128 128" : "0 0 128")
                   << "\n[Desktop]\n"
                   << desktop;
        }
        const auto timeOk = [&] {
            const long long start = MonotonicNanoseconds();
            PaintDesktop();
            okTimes.push_back(static_cast<double>(MonotonicNanoseconds() - start));
        };
        const auto timeFloor = [&]() -> bool {
            // The picture written last exists; the plain command only names it again.
            const TProgram set{gsettings,
                               {"set", "org.gnome.desktop.background", "picture-uri",
                                Quoted("file://" + existing.string())}};
            const long long start = MonotonicNanoseconds();
            const bool ran = RunToEnd(set, environment);
            floorTimes.push_back(static_cast<double>(MonotonicNanoseconds() - start));
            return ran;
        };
        bool ran = true;
        if (round % 2 == 0) {
            timeOk();
            ran = timeFloor();
        } else {
            ran = timeFloor();
            timeOk();
        }
        if (!ran) {
            state.SkipWithError("gsettings set failed");
            return;
        }
        state.SetIterationTime(okTimes.back() / 1e9);
        ++round;
    }
    // The last OK's picture is what GNOME was given.
    GSettings* settings = g_settings_new("org.gnome.desktop.background");
    gchar* uri = g_settings_get_string(settings, "picture-uri");
    gchar* path = g_filename_from_uri(uri, nullptr, nullptr);
    if (path == nullptr || !std::filesystem::is_regular_file(path)) {
        state.SkipWithError("picture-uri names no picture after the OKs");
    } else {
        state.counters["png_kib"] = static_cast<double>(std::filesystem::file_size(path)) / 1024;
    }
    g_free(path);
    g_free(uri);
    g_object_unref(settings);
    state.counters["ok_ms"] = Median(okTimes) / 1e6;
    state.counters["floor_ms"] = Median(floorTimes) / 1e6;
    state.counters["ok_floor"] = MedianRatio(okTimes, floorTimes);
}
BENCHMARK(BM_GnomePictureAfterOk)
    ->ArgNames({"width", "height", "photo"})
    ->Args({1024, 768, static_cast<int>(Scene::kDemoTiled)})
    ->Args({1024, 768, static_cast<int>(Scene::kCentredPhoto)})
    ->Args({3840, 2160, static_cast<int>(Scene::kDemoTiled)})
    ->Args({3840, 2160, static_cast<int>(Scene::kCentredPhoto)})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
