// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/shown_desktop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "system/display/x_root_delivery.h"

namespace {

// The session delivers again only what differs from what was shown: every part that changes what
// a desktop shows must change the text, and nothing else may.
struct TChangeCase {
    // Doubles as the test's name once every character but letters and digits becomes '_', so two
    // cases must still differ after that replacement.
    const char* What;
    // Gets the copied scene and the folder, so a case can alter the description or the picture on
    // disk.
    std::function<void(TDesktopScene&, const std::filesystem::path&)> Change;
    bool Differs;
};

class ShownDesktop : public testing::TestWithParam<TChangeCase> {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at once apart; tests within one process
        // reuse the path, which TearDown empties between them.
        folder_ =
            std::filesystem::temp_directory_path() / ("shown-desktop-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "RINGS.BMP") << "first picture";
        scene_.Description.Background = 0x808000;
        // The pattern must hold a value here: one case writes a cell through it and another resets
        // it.
        scene_.Description.Pattern = TPatternGrid{};
        scene_.Description.WallpaperName = "RINGS.BMP";
        scene_.Description.WallpaperPath = (folder_ / "RINGS.BMP").string();
        scene_.ScreenWidth = 1024;
        scene_.ScreenHeight = 768;
        scene_.Monitors = {{0, 0, 1024, 768}};
        deliveries_.push_back(std::make_unique<TXRootDelivery>(nullptr));
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    TDesktopScene scene_;
    std::vector<std::unique_ptr<TDesktopDelivery>> deliveries_;
};

TEST_P(ShownDesktop, TextChangesExactlyWithWhatIsShown) {
    // Taken before the change, because both scenes name the same picture file and one case
    // rewrites it on disk.
    const std::string before = ShownDesktopText(scene_, deliveries_);
    TDesktopScene changed = scene_;
    GetParam().Change(changed, folder_);
    // Comparing the inequality with the flag checks both directions: a missed change and a
    // needless difference each fail.
    EXPECT_EQ(ShownDesktopText(changed, deliveries_) != before, GetParam().Differs);
}

const TChangeCase kChanges[] = {
    {"nothing", [](TDesktopScene&, const std::filesystem::path&) {}, false},
    {"colour", [](TDesktopScene& s, const std::filesystem::path&) { s.Description.Background = 0; },
     true},
    {"one pattern cell",
     [](TDesktopScene& s, const std::filesystem::path&) { (*s.Description.Pattern)[9] = 1; }, true},
    {"no pattern",
     [](TDesktopScene& s, const std::filesystem::path&) { s.Description.Pattern.reset(); }, true},
    {"tiling", [](TDesktopScene& s, const std::filesystem::path&) { s.Description.Tiled = true; },
     true},
    {"the picture file replaced under the same name",
     [](TDesktopScene&, const std::filesystem::path& folder) {
         // The scene stays untouched; only the file grows, from 13 to 23 bytes, so its size
         // differs even if both writes get the same timestamp. The temporary stream closes at the
         // end of the statement, so the bytes are written before the text is made again.
         std::ofstream(folder / "RINGS.BMP") << "another, longer picture";
     },
     true},
    {"a second monitor",
     [](TDesktopScene& s, const std::filesystem::path&) {
         // The screen grows with the monitor list: the second monitor starts at x 1024 and is 1024
         // wide, giving 2048.
         s.ScreenWidth = 2048;
         s.Monitors.push_back({1024, 0, 1024, 768});
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Changes, ShownDesktop, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<TChangeCase>& info) {
                             // GoogleTest takes only letters, digits and underscores here, so "one
                             // pattern cell" becomes "one_pattern_cell".
                             std::string name;
                             for (const char* c = info.param.What; *c != 0; ++c) {
                                 // The cast matters because isalnum is undefined for a negative
                                 // char.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

}  // namespace
