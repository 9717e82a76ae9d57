// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "system/display/desktop_composition.h"
#include "system/display/gsettings_delivery.h"
#include "system/display/picture_folder.h"
#include "tests/support/picture_decoding.h"
#include "tests/system/display/deliveries/private_session.h"
#include "tests/system/display/deliveries/scenes.h"

namespace {

// Each desktop of the family as its installed schemas have it, read back with gsettings.
struct TFamilyCase {
    friend void PrintTo(const TFamilyCase& family, std::ostream* out) {
        *out << family.Desktop->Name;
    }
    const TGSettingsDesktop* Desktop;
    const char* Background;
    const char* PictureKey;
    bool PictureIsUri;
    const char* Session;
    const char* DelayOf300Seconds;  // as gsettings prints it
    const char* DelayOf90Seconds;
    const char* Interface;
};

const TFamilyCase kFamily[] = {
    {&kGnomeDesktop, "org.gnome.desktop.background", "picture-uri", true,
     "org.gnome.desktop.session", "uint32 300", "uint32 90", "org.gnome.desktop.interface"},
    {&kCinnamonDesktop, "org.cinnamon.desktop.background", "picture-uri", true,
     "org.cinnamon.desktop.session", "uint32 300", "uint32 90", "org.cinnamon.desktop.interface"},
    // Minutes, rounded up.
    {&kMateDesktop, "org.mate.background", "picture-filename", false, "org.mate.session", "5", "2",
     "org.mate.interface"},
};

std::string Get(const char* schema, const char* key) {
    return RunCommand({"gsettings", "get", schema, key});
}

class GSettingsDesktops : public testing::TestWithParam<TFamilyCase> {
  protected:
    std::string PictureNamed() {
        const TFamilyCase& family = GetParam();
        const std::string value = Get(family.Background, family.PictureKey);
        return family.PictureIsUri ? PathOfUri(value) : Unquoted(value);
    }
};

// A desktop that draws a small tile 1:1 gets the tile; the others the whole layout to span.
TEST_P(GSettingsDesktops, APatternAloneIsGivenAsATileOnlyWhereTheDesktopDrawsItExactly) {
    const TFamilyCase& family = GetParam();
    TGSettingsDelivery delivery(*family.Desktop);
    delivery.ShowDesktop(PatternScene());

    if (family.Desktop->TilesExactly) {
        ExpectPatternTile(PictureNamed());
        EXPECT_EQ(Get(family.Background, "picture-options"), "'wallpaper'");
    } else {
        ExpectPatternPicture(PictureNamed(), {0, 0, 1024, 768});
        EXPECT_EQ(Get(family.Background, "picture-options"), "'spanned'");
    }
    EXPECT_EQ(Get(family.Background, "primary-color"), "'#50a030'");
    EXPECT_EQ(Get(family.Background, "color-shading-type"), "'solid'");
    if (family.Desktop == &kGnomeDesktop) {
        EXPECT_EQ(Get(family.Background, "picture-uri-dark"),
                  Get(family.Background, "picture-uri"));
    }
}

// The desktops tile from each monitor's corner; the pattern runs on from the screen's origin.
TEST_P(GSettingsDesktops, APatternOnAMonitorBeginningMidTileIsGivenAsTheWholeLayout) {
    const TFamilyCase& family = GetParam();
    TGSettingsDelivery delivery(*family.Desktop);
    TDesktopScene scene = PatternScene();
    scene.ScreenWidth = 1366 + 1024;
    scene.Monitors = {{0, 0, 1366, 768}, {1366, 0, 1024, 768}};
    delivery.ShowDesktop(scene);

    EXPECT_EQ(Get(family.Background, "picture-options"), "'spanned'");
    const std::optional<TRaster> picture = DecodePicture(PictureNamed());
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->Width, 1366 + 1024);
    // The second monitor begins at column 6 of the pattern's top row, 129: clear, then set.
    EXPECT_EQ(picture->At(1366, 0) & 0xFFFFFF, kDesktopPixel);
    EXPECT_EQ(picture->At(1367, 0) & 0xFFFFFF, 0u);
}

TEST_P(GSettingsDesktops, ACentredWallpaperOnTwoMonitorsIsCentredOnEach) {
    const TFamilyCase& family = GetParam();
    TGSettingsDelivery delivery(*family.Desktop);
    const TCentredScene centred;
    delivery.ShowDesktop(centred.Scene);

    ExpectCentredOnEachMonitor(PictureNamed());
    EXPECT_EQ(Get(family.Background, "picture-options"), "'spanned'");
}

// A tiled wallpaper is given as the least tile the desktop repeats in, where every monitor
// begins on a whole tile and the desktop draws a tile exactly: the tile shows what the whole
// layout would.
TEST_P(GSettingsDesktops, ATiledWallpaperIsGivenAsOneTileWhereTheMonitorsAllowIt) {
    const TFamilyCase& family = GetParam();
    struct Case {
        const char* what;
        TRaster wallpaper;
        std::vector<TMonitor> monitors;
        int tileWidth;  // 0: the whole layout
        int tileHeight;
    };
    TRaster translucent(12, 8, 0xFF000000u | kWallpaperPixel);
    for (int x = 0; x < 12; ++x) {
        translucent.Pixels[static_cast<std::size_t>(x)] = 0x80000000u | kWallpaperPixel;
    }
    TRaster shaded(16, 4);
    for (std::size_t i = 0; i < shaded.Pixels.size(); ++i) {
        shaded.Pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x030507);
    }
    const Case cases[] = {
        {"opaque", shaded, {{0, 0, 1024, 768}}, 16, 4},
        {"opaque, two monitors on whole tiles",
         shaded,
         {{0, 0, 1024, 768}, {1024, 0, 512, 768}},
         16,
         4},
        // The pattern shows through: 24 x 8 repeats both.
        {"translucent over the pattern", translucent, {{0, 0, 1024, 768}}, 24, 8},
        {"a monitor beginning mid-tile", shaded, {{0, 0, 1366, 768}, {1366, 0, 1024, 768}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDesktopScene scene = PatternScene();
        scene.Description.Tiled = true;
        scene.Wallpaper = &c.wallpaper;
        scene.Monitors = c.monitors;
        scene.ScreenWidth = c.monitors.back().X + c.monitors.back().Width;
        TGSettingsDelivery delivery(*family.Desktop);
        delivery.ShowDesktop(scene);

        const std::optional<TRaster> picture = DecodePicture(PictureNamed());
        ASSERT_TRUE(picture);
        const TRaster whole = ComposeDesktop(scene);
        if (c.tileWidth == 0 || !family.Desktop->TilesExactly) {
            EXPECT_EQ(Get(family.Background, "picture-options"), "'spanned'");
            EXPECT_EQ(picture->Width, whole.Width);
            continue;
        }
        EXPECT_EQ(Get(family.Background, "picture-options"), "'wallpaper'");
        ASSERT_EQ(picture->Width, c.tileWidth);
        ASSERT_EQ(picture->Height, c.tileHeight);
        // Tiled from each monitor's corner, the tile gives every pixel of the layout.
        for (const TMonitor& monitor : c.monitors) {
            for (int y = 0; y < monitor.Height; y += 7) {
                for (int x = 0; x < monitor.Width; x += 5) {
                    ASSERT_EQ(picture->At(x % c.tileWidth, y % c.tileHeight) & 0xFFFFFF,
                              whole.At(monitor.X + x, monitor.Y + y))
                        << "at " << monitor.X + x << ", " << monitor.Y + y;
                }
            }
        }
    }
}

TEST_P(GSettingsDesktops, DelayAndBlinkArriveInTheDesktopsUnits) {
    const TFamilyCase& family = GetParam();
    TGSettingsDelivery delivery(*family.Desktop);
    delivery.SetScreenSaverTimeout(300);
    EXPECT_EQ(Get(family.Session, "idle-delay"), family.DelayOf300Seconds);
    delivery.SetScreenSaverTimeout(90);
    EXPECT_EQ(Get(family.Session, "idle-delay"), family.DelayOf90Seconds);

    // win.ini's 530 ms on (and off) is a cycle of 1060 ms; the slowest rate still fits the key.
    delivery.SetCursorBlinkTime(530);
    EXPECT_EQ(Get(family.Interface, "cursor-blink"), "true");
    EXPECT_EQ(Get(family.Interface, "cursor-blink-time"), "1060");
    delivery.SetCursorBlinkTime(1200);
    EXPECT_EQ(Get(family.Interface, "cursor-blink-time"), "2400");
}

TEST_P(GSettingsDesktops, AHundredOksLeaveOnlyTheCurrentPictureAndTheUsersFiles) {
    TGSettingsDelivery delivery(*GetParam().Desktop);
    const std::filesystem::path folder = PictureDirectory();
    std::filesystem::create_directories(folder);
    // Files that are not this program's pictures, however close their names.
    const std::vector<std::string> usersFiles = {"notes.txt", "desktop-mine.png",
                                                 "desktop-0123456789abcdef.jpg"};
    for (const std::string& name : usersFiles) {
        std::ofstream(folder / name) << "the user's";
    }
    std::string lastNamed;
    for (int ok = 0; ok < 100; ++ok) {
        TDesktopScene scene = PatternScene();
        scene.Description.Background = 0x010101 * (ok + 1);
        if (ok % 3 == 0) {
            scene.Description.Pattern.reset();
        }
        delivery.ShowDesktop(scene);
        lastNamed = PictureNamed();
    }
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename();
        if (std::find(usersFiles.begin(), usersFiles.end(), name) == usersFiles.end()) {
            ++pictures;
            EXPECT_EQ(entry.path().string(), lastNamed) << "a picture no desktop names";
        }
    }
    EXPECT_EQ(pictures, 1);
    for (const std::string& name : usersFiles) {
        std::ifstream file(folder / name);
        std::string text;
        std::getline(file, text);
        EXPECT_EQ(text, "the user's") << name;
    }
}

// A picture folder whose path is not UTF-8 (a home directory in a legacy encoding): the desktops
// that take a URI get one that names the picture; one that takes a path as text keeps what it
// had, and one line says why, with no warning of the settings library's.
TEST_P(GSettingsDesktops, APictureFolderWhosePathIsNotUtf8IsNamedByUriOrSaidInOneLine) {
    const TFamilyCase& family = GetParam();
    TGSettingsDelivery(*family.Desktop).ShowDesktop(PatternScene());
    const std::string before = Get(family.Background, family.PictureKey);
    const std::string data = PrivateSession().Root + "/data-\xe9t\xe9";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    TDesktopScene scene = PatternScene();
    scene.Description.Background = 0x102030;
    testing::internal::CaptureStderr();
    TGSettingsDelivery(*family.Desktop).ShowDesktop(scene);
    const std::string lines = testing::internal::GetCapturedStderr();
    setenv("XDG_DATA_HOME", PrivateSession().DataHome.c_str(), 1);

    EXPECT_EQ(lines.find("CRITICAL"), std::string::npos) << lines;
    if (family.PictureIsUri) {
        EXPECT_EQ(lines, "");
        const std::string path = PictureNamed();
        EXPECT_EQ(path.rfind(data, 0), 0u) << path;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    } else {
        EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
        EXPECT_NE(lines.find("not UTF-8"), std::string::npos) << lines;
        EXPECT_EQ(Get(family.Background, family.PictureKey), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Family, GSettingsDesktops, testing::ValuesIn(kFamily),
                         [](const testing::TestParamInfo<TFamilyCase>& info) {
                             return std::string(info.param.Desktop->Name);
                         });

}  // namespace
