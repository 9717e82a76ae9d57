// SPDX-License-Identifier: GPL-3.0-or-later
// What the session reads from the profile files and the store, and which changes it acts on.
#include "system/session/session_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "system/system_parameters.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// The two files end their lines differently, CRLF in win.ini and a bare LF in SYSTEM.INI. Names
// must come out whole either way, without a carriage return left on "leaves.bmp".
TEST(SessionSettingsTest, ReadsTheDesktopKeysTheStoredValuesAndTheSaver) {
    TempWindowsDir dir;
    dir.Write("win.ini",
              "[Desktop]\r\nPattern=1 2 3 4 5 6 7 8\r\nWallpaper=leaves.bmp\r\nTileWallPaper=1\r\n"
              "[colors]\r\nBackground=0 128 128\r\n"
              "[windows]\r\nScreenSaveTimeOut=300\r\nCursorBlinkRate=250\r\n");
    dir.Write("SYSTEM.INI", "[boot]\nSCRNSAVE.EXE=STARS.SCR\n");
    const TSessionSettings settings = ReadSessionSettings();
    EXPECT_EQ(settings.Desktop.Pattern, ParsePattern("1 2 3 4 5 6 7 8"));
    EXPECT_EQ(settings.Desktop.WallpaperName, "leaves.bmp");
    EXPECT_TRUE(settings.Desktop.Tiled);
    EXPECT_EQ(settings.Desktop.Background, ParseBackgroundColor("0 128 128"));
    EXPECT_EQ(settings.ScreenSaveTimeOut, 300);
    EXPECT_EQ(settings.CursorBlinkRate, 250);
    EXPECT_EQ(settings.ScreenSaver, "STARS.SCR");
}

TEST(SessionSettingsTest, TheLiveTimeoutWinsOverTheStoredOne) {
    TempWindowsDir dir;
    dir.Write("win.ini", "[windows]\nScreenSaveTimeOut=300\n");
    // Sent without SPIF_UPDATEINIFILE, so win.ini still says 300 and the 120 can only come from
    // the live value.
    SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 120, nullptr, SPIF_SENDWININICHANGE);
    EXPECT_EQ(ReadSessionSettings().ScreenSaveTimeOut, 120);
    // A live delay above 32767 seconds is still a delay, not a negative number.
    SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 40000, nullptr, SPIF_SENDWININICHANGE);
    // Read as a signed 16-bit number, 40000 would come out as 40000 - 65536 = -25536.
    EXPECT_EQ(ReadSessionSettings().ScreenSaveTimeOut, 40000);
}

// A missing pattern is an empty optional, while a missing wallpaper or saver is the text "(None)";
// code that compares settings has to keep the two apart.
TEST(SessionSettingsTest, MissingFilesGiveTheDefaults) {
    TempWindowsDir dir;
    const TSessionSettings settings = ReadSessionSettings();
    EXPECT_EQ(settings.Desktop.Pattern, std::nullopt);
    EXPECT_EQ(settings.Desktop.WallpaperName, "(None)");
    EXPECT_EQ(settings.ScreenSaver, "(None)");
    EXPECT_EQ(settings.CursorBlinkRate, kDefaultCursorBlinkRate);
}

TEST(SessionSettingsTest, ABlinkRateThatIsNoPositiveNumberGivesTheDefault) {
    // Zero, a negative number, a word and a key with nothing after it: each falls back to the
    // default instead of reaching the session as a rate.
    for (const char* value : {"0", "-5", "fast", ""}) {
        SCOPED_TRACE(value);
        TempWindowsDir dir;
        dir.Write("win.ini", std::string("[windows]\nCursorBlinkRate=") + value + "\n");
        EXPECT_EQ(ReadSessionSettings().CursorBlinkRate, kDefaultCursorBlinkRate);
    }
}

TEST(SessionSettingsTest, EachChangeAsksForItsOwnWorkOnly) {
    // Filled by position: DescribeDesktop takes background, pattern, wallpaper and tiling as text,
    // then come the timeout, the blink rate and the saver. Each case below must set a value
    // different from these, or it would test no change.
    const TSessionSettings base{
        DescribeDesktop(std::array<std::string, 4>{"0 0 0", "1 2 3 4 5 6 7 8", "(None)", "0"}), 300,
        530, "A.SCR"};
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(TSessionSettings&);
        TSettingsChanges expected;
    };
    // The expected flags stand in the order desktop, timeout, blink rate. A new saver name sets
    // none of them, though the settings differ.
    const Case cases[] = {
        {"nothing", [](TSessionSettings&) {}, {}},
        {"pattern",
         [](TSessionSettings& s) { s.Desktop.Pattern = std::nullopt; },
         {true, false, false}},
        {"wallpaper",
         [](TSessionSettings& s) { s.Desktop.WallpaperName = "x.bmp"; },
         {true, false, false}},
        {"tiling", [](TSessionSettings& s) { s.Desktop.Tiled = true; }, {true, false, false}},
        {"background",
         [](TSessionSettings& s) { s.Desktop.Background = 0x010101; },
         {true, false, false}},
        {"timeout", [](TSessionSettings& s) { s.ScreenSaveTimeOut = 60; }, {false, true, false}},
        {"blink", [](TSessionSettings& s) { s.CursorBlinkRate = 200; }, {false, false, true}},
        {"saver", [](TSessionSettings& s) { s.ScreenSaver = "B.SCR"; }, {false, false, false}},
        {"pattern and blink",
         [](TSessionSettings& s) {
             s.Desktop.Pattern = std::nullopt;
             s.CursorBlinkRate = 200;
         },
         {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy each round keeps changes from piling up: "pattern and blink" differs from
        // the base in just those two fields.
        TSessionSettings after = base;
        c.change(after);
        const TSettingsChanges changes = ChangesBetween(base, after);
        EXPECT_EQ(changes.Desktop, c.expected.Desktop);
        EXPECT_EQ(changes.ScreenSaveTimeOut, c.expected.ScreenSaveTimeOut);
        EXPECT_EQ(changes.CursorBlinkRate, c.expected.CursorBlinkRate);
    }
}

}  // namespace

namespace {

// The session's reactions to a change of win.ini: what it acts on, and the desktop it paints,
// which must be the one a reading of the new file describes.
TEST(SessionSettingsTest, ReactsToEachWinIniChangeAsItsFileDescribes) {
    // The cases cut this text at the first match of a name, so the order of sections and keys
    // matters. "Wallpaper" does not match inside "TileWallPaper", whose P is a capital. A name
    // that is no longer found makes substr throw when it is used as the starting position.
    const std::string base =
        "[Desktop]\r\nPattern=1 2 3 4 5 6 7 8\r\nWallpaper=(None)\r\nTileWallPaper=0\r\n"
        "[colors]\r\nBackground=0 0 0\r\n[windows]\r\nScreenSaveTimeOut=300\r\n"
        "CursorBlinkRate=530\r\n[Fonts]\r\nArial=ARIAL.TTF\r\n";
    struct Case {
        const char* what;
        std::string after;
        TSettingsChanges expected;
    };
    // Two cases rest on finer rules. Of two sections with the same name only the first counts, so
    // keys added in a second [Desktop] change nothing. With every key gone the timeout changes
    // from 300, but the blink rate does not, as the 530 in the base is also what a missing key
    // gives.
    const Case cases[] = {
        {"the same file written again", base, {}},
        {"another section only", base + "[Ports]\r\nCOM1:=9600,n,8,1\r\n", {}},
        {"pattern",
         "[Desktop]\r\nPattern=(None)\r\n" + base.substr(base.find("Wallpaper")),
         {true, false, false}},
        {"wallpaper and tiling",
         "[Desktop]\r\nPattern=1 2 3 4 5 6 7 8\r\nWallpaper=TILES.BMP\r\nTileWallPaper=1\r\n" +
             base.substr(base.find("[colors]")),
         {true, false, false}},
        {"colour",
         base.substr(0, base.find("Background")) + "Background=0 128 128\r\n" +
             base.substr(base.find("[windows]")),
         {true, false, false}},
        {"delay and blink rate",
         base.substr(0, base.find("[windows]")) +
             "[windows]\r\nScreenSaveTimeOut=60\r\nCursorBlinkRate=200\r\n",
         {false, true, true}},
        {"the keys in a second section of the same name only",
         base + "[Desktop]\r\nPattern=(None)\r\n[windows]\r\nCursorBlinkRate=200\r\n",
         {}},
        {"the keys' section gone", base.substr(base.find("[colors]")), {true, false, false}},
        {"every key gone", "", {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWindowsDir dir;
        // Gives the wallpaper case a file of that name to refer to; only its name and path are
        // compared here, not its contents.
        dir.Write("TILES.BMP", "BM");
        dir.Write("win.ini", base);
        // Has to be read before the file is written again, as both readings go to the same
        // win.ini.
        const TSessionSettings before = ReadSessionSettings();
        dir.Write("win.ini", c.after);
        const TSessionSettings after = ReadSessionSettings();
        const TSettingsChanges changes = ChangesBetween(before, after);
        EXPECT_EQ(changes.Desktop, c.expected.Desktop);
        EXPECT_EQ(changes.ScreenSaveTimeOut, c.expected.ScreenSaveTimeOut);
        EXPECT_EQ(changes.CursorBlinkRate, c.expected.CursorBlinkRate);
        // A second, separate reading of the new file. Comparing field by field shows that the
        // session's desktop is the one this reader describes, so a change flag cannot be right
        // while the values behind it are wrong.
        const TDesktopDescription read = ReadDesktopDescription();
        EXPECT_EQ(after.Desktop.Background, read.Background);
        EXPECT_EQ(after.Desktop.Pattern, read.Pattern);
        EXPECT_EQ(after.Desktop.WallpaperName, read.WallpaperName);
        EXPECT_EQ(after.Desktop.WallpaperPath, read.WallpaperPath);
        EXPECT_EQ(after.Desktop.Tiled, read.Tiled);
        // The call fills a signed 16-bit value, so the cast to unsigned brings back delays above
        // 32767: -25536 becomes 40000 again. The lambda runs on the spot and gives the delay now
        // in force.
        EXPECT_EQ(after.ScreenSaveTimeOut, [] {
            std::int16_t value = 0;
            SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &value, 0);
            return static_cast<std::uint16_t>(value);
        }());
    }
}

}  // namespace
