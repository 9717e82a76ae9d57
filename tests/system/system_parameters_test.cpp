// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/system_parameters.h"
#include "tests/support/error_of.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "child_process.h"
#include "platform/strings/exceptions.h"
#include "profile/profile.h"
#include "system/display/display.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// Lets the tests read the stored text through the profile, apart from what SystemParametersInfo
// answers.
const TIniFile kWinIniFile("win.ini");

// The stored values differ from every value the tests set.
const std::string kStoredWinIni =
    "[windows]\r\nBorderWidth=5\r\nScreenSaveTimeOut=600\r\nCoolSwitch=1\r\n"
    "[Desktop]\r\nIconSpacing=80\r\nGridGranularity=2\r\nIconTitleWrap=1\r\n"
    "Wallpaper=leaves.bmp\r\nTileWallPaper=1\r\n";

// One numeric parameter with its codes and its place in win.ini. Icon spacing has a single code
// for both uses: a null pointer makes the call a set and a pointer to a value makes it a query, so
// the tests pass nullptr with `set` while Query passes an address.
struct Parameter {
    std::uint16_t set, get;
    const char* section;
    const char* key;
    std::int16_t stored;  // its value in kStoredWinIni
};
const Parameter kParameters[] = {
    {SPI_SETBORDER, SPI_GETBORDER, "windows", "BorderWidth", 5},
    {SPI_ICONHORIZONTALSPACING, SPI_ICONHORIZONTALSPACING, "Desktop", "IconSpacing", 80},
    {SPI_SETSCREENSAVETIMEOUT, SPI_GETSCREENSAVETIMEOUT, "windows", "ScreenSaveTimeOut", 600},
    {SPI_SETGRIDGRANULARITY, SPI_GETGRIDGRANULARITY, "Desktop", "GridGranularity", 2},
    {SPI_SETICONTITLEWRAP, SPI_GETICONTITLEWRAP, "Desktop", "IconTitleWrap", 1},
    {SPI_SETFASTTASKSWITCH, SPI_GETFASTTASKSWITCH, "windows", "CoolSwitch", 1},
};

int Query(std::uint16_t action) {
    // No test expects 12345, so a call that reports success without filling in the value is
    // caught.
    std::int16_t value = 12345;
    EXPECT_NE(SystemParametersInfo(action, 0, &value, SPIF_SENDWININICHANGE), 0) << action;
    return value;
}

// The value as a program started afresh sees it.
int QueryInNewProcess(std::uint16_t action) {
    // The tool prints the value as text. After a failed run the output is not parsed, since
    // std::stoi throws on text without a number; 12345 then fails the caller's comparison.
    const TToolResult result = RunTool({"query", std::to_string(action)});
    EXPECT_EQ(result.exitCode, 0) << action;
    return result.exitCode == 0 ? std::stoi(result.output) : 12345;
}

// Needs XDG_RUNTIME_DIR to be set, because a path cannot be made from the null that getenv gives
// otherwise.
std::filesystem::path SessionStorePath() {
    return std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "backdrop" / "system-parameters";
}

class SystemParametersTest : public ::testing::Test {
  protected:
    // GoogleTest makes a new fixture for each test, so each has its own directory for win.ini and
    // the session store.
    TempWindowsDir dir_;
};

TEST_F(SystemParametersTest, LiveChangeReachesNewProcessesAndLeavesWinIniAlone) {
    dir_.Write("win.ini", kStoredWinIni);
    for (const Parameter& p : kParameters) {
        SCOPED_TRACE(p.key);
        // Must differ from the stored value, or an answer taken from win.ini would pass: 1 becomes
        // 0 and the others, such as 5, become 42.
        const std::uint16_t value = p.stored == 1 ? 0 : 42;
        EXPECT_EQ(SystemParametersInfo(p.set, value, nullptr, SPIF_SENDWININICHANGE), 1);
        EXPECT_EQ(QueryInNewProcess(p.get), value);
        EXPECT_EQ(Query(p.get), value);
    }
    EXPECT_EQ(dir_.Read("win.ini"), kStoredWinIni);
}

TEST_F(SystemParametersTest, ChangeMadeByAnotherProcessIsSeenHere) {
    dir_.Write("win.ini", kStoredWinIni);
    ASSERT_EQ(RunTool({"set", std::to_string(SPI_SETBORDER), "9", "9"}).exitCode, 0);
    EXPECT_EQ(Query(SPI_GETBORDER), 9);
    EXPECT_EQ(Query(SPI_GETGRIDGRANULARITY), 2);  // the others still come from win.ini
}

TEST_F(SystemParametersTest, UpdateIniFileStoresUnderTheKeyAndSetsTheLiveValue) {
    dir_.Write("win.ini", "[Desktop]\r\nPattern=(None)\r\n");
    // win.ini starts without these keys, so 17 can only come from the call, which must add what is
    // missing. Pattern, in a section that is written to, has to survive.
    for (const Parameter& p : kParameters) {
        SCOPED_TRACE(p.key);
        EXPECT_EQ(SystemParametersInfo(p.set, 17, nullptr, SPIF_UPDATEINIFILE), 1);
        EXPECT_EQ(ReadProfileText(kWinIniFile, p.section, p.key, "missing"), "17");
        EXPECT_EQ(QueryInNewProcess(p.get), 17);
    }
    EXPECT_EQ(ReadProfileText(kWinIniFile, "Desktop", "Pattern", ""), "(None)");
}

TEST_F(SystemParametersTest, ValuesAreSixteenBitSigned) {
    EXPECT_EQ(SystemParametersInfo(SPI_SETBORDER, 65535, nullptr, SPIF_UPDATEINIFILE), 1);
    EXPECT_EQ(QueryInNewProcess(SPI_GETBORDER), -1);
    // Stored as the signed number, so a reader of win.ini sees the same value the query gives.
    EXPECT_EQ(ReadProfileText(kWinIniFile, "windows", "BorderWidth", ""), "-1");
}

// Nothing is set here, so no live value hides win.ini. The file is rewritten for each case and
// both processes must follow it, which a value remembered from an earlier query would break. 70000
// - 65536 gives 4464, 0x10 is read as hexadecimal, and section and key names match in either
// letter case.
TEST_F(SystemParametersTest, NeverSetValueIsTheStoredOneAtTheTimeOfTheQuery) {
    struct Case {
        std::string winIni;
        std::uint16_t get;
        int expected;
    };
    const Case cases[] = {
        {"[windows]\nBorderWidth=5\n", SPI_GETBORDER, 5},
        {"[WINDOWS]\nborderwidth=0x10\n", SPI_GETBORDER, 16},
        {"[Desktop]\nIconSpacing=70000\n", SPI_ICONHORIZONTALSPACING, 4464},  // low 16 bits
        {"[windows]\nScreenSaveTimeOut=65535\n", SPI_GETSCREENSAVETIMEOUT, -1},
        {"[Desktop]\nGridGranularity=-3\n", SPI_GETGRIDGRANULARITY, -3},
        {"[windows]\nCoolSwitch=0\n", SPI_GETFASTTASKSWITCH, 0},
        {"[Desktop]\nIconTitleWrap=0\n", SPI_GETICONTITLEWRAP, 0},
        // Without a usable stored value: the default the Desktop window also assumes.
        {"", SPI_ICONHORIZONTALSPACING, 75},
        {"[Desktop]\nIconSpacing=wide\n", SPI_ICONHORIZONTALSPACING, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winIni);
        dir_.Write("win.ini", c.winIni);
        EXPECT_EQ(Query(c.get), c.expected);
        EXPECT_EQ(QueryInNewProcess(c.get), c.expected);
    }
}

TEST_F(SystemParametersTest, LiveValueOutlastsLaterChangesToWinIni) {
    dir_.Write("win.ini", kStoredWinIni);
    // Only the time-out gets a live value, so 300 wins over the 60 written later, while the border
    // moves from 5 to 8 with the file.
    SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, 300, nullptr, SPIF_SENDWININICHANGE);
    dir_.Write("win.ini", "[windows]\nScreenSaveTimeOut=60\nBorderWidth=8\n");
    EXPECT_EQ(QueryInNewProcess(SPI_GETSCREENSAVETIMEOUT), 300);
    EXPECT_EQ(QueryInNewProcess(SPI_GETBORDER), 8);
}

// The caller ignores the result, so a failed store must be told as the profile's writes tell it.
TEST_F(SystemParametersTest, FailedStoreRaisesTheProfilesError) {
    std::filesystem::create_directory(dir_.Path() / "win.ini");  // cannot be written as a file
    EXPECT_EQ(ErrorOf([] { SystemParametersInfo(SPI_SETBORDER, 4, nullptr, SPIF_UPDATEINIFILE); }),
              "Unable to write to win.ini");
    // The pointer parameter is not const, so the name has to be a writable array and not a
    // literal.
    char wallpaper[] = "a.bmp";
    EXPECT_EQ(ErrorOf([&] {
                  SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, wallpaper, SPIF_UPDATEINIFILE);
              }),
              "Unable to write to win.ini");
    EXPECT_TRUE(std::filesystem::is_directory(dir_.Path() / "win.ini"));
}

TEST_F(SystemParametersTest, UnknownCodesAndQueriesWithNowhereToPutTheValueDoNothing) {
    std::int16_t value = 7;
    struct Case {
        std::uint16_t action;
        void* pvParam;
    };
    // SPIF_UPDATEINIFILE is passed so that a wrongly accepted code would leave a trace: a changed
    // `value`, a session store or a win.ini.
    const Case cases[] = {{0, &value},
                          {4, nullptr},
                          {21, &value},
                          {97, nullptr},
                          {SPI_GETBORDER, nullptr},
                          {SPI_GETFASTTASKSWITCH, nullptr}};
    for (const Case& c : cases) {
        EXPECT_EQ(SystemParametersInfo(c.action, 3, c.pvParam, SPIF_UPDATEINIFILE), 0) << c.action;
    }
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(std::filesystem::exists(SessionStorePath()));
    EXPECT_FALSE(dir_.Exists("win.ini"));
}

// Every program sets its own parameter a hundred times at the same time as the others: a change
// lost to a concurrent writer would show as a parameter left at an earlier value.
TEST_F(SystemParametersTest, ProgramsSettingAtOnceLoseNothing) {
    std::vector<pid_t> programs;
    // The programs are all started before the first is waited for, so that their writes to the one
    // store can overlap. No two set the same parameter, so each must end at 100 however they
    // interleave.
    for (const Parameter& p : kParameters) {
        programs.push_back(StartTool({"set", std::to_string(p.set), "1", "100"}));
    }
    for (const pid_t program : programs) {
        ASSERT_GT(program, 0);
        EXPECT_EQ(WaitTool(program), 0);
    }
    for (const Parameter& p : kParameters) {
        EXPECT_EQ(Query(p.get), 100) << p.key;
    }
}

TEST_F(SystemParametersTest, DamagedSessionStoreGivesStoredValuesAndIsRepairedBySetting) {
    dir_.Write("win.ini", kStoredWinIni);
    struct Case {
        const char* what;
        std::string content;
        int border;  // the query's answer with this store
    };
    // Lines are judged one by one: 40000 does not fit in 16 signed bits and is dropped, while a
    // good border=9 among garbage counts. In the two-megabyte store even a well-formed line has no
    // effect. Lengths 7 and 13 are given because those texts hold null bytes, where a plain
    // literal would be cut.
    const Case cases[] = {
        {"binary", std::string("\x00\xff\x01=\x02\n\x7f", 7) + std::string(3000, '\xee'), 5},
        {"out of range", "border=40000\n", 5},
        {"not a number", "border=9x\nborder=\n=3\n", 5},
        {"bad escape", "wallpaper-file=%4\nwallpaper-tiled=1\n", 5},
        {"huge", std::string(2 * 1024 * 1024, '\n') + "border=9\n", 5},
        {"our line among garbage", std::string("\x01\x02\nborder=9\n\0", 13), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(SessionStorePath().parent_path());
        dir_.Write("run/backdrop/system-parameters", c.content);
        EXPECT_EQ(QueryInNewProcess(SPI_GETBORDER), c.border);
        // Still 2 although the case before set 6, because writing the damaged content replaced
        // that store.
        EXPECT_EQ(Query(SPI_GETGRIDGRANULARITY), 2);
        EXPECT_EQ(SystemParametersInfo(SPI_SETGRIDGRANULARITY, 6, nullptr, SPIF_SENDWININICHANGE),
                  1);
        EXPECT_EQ(QueryInNewProcess(SPI_GETGRIDGRANULARITY), 6);
        // Setting another parameter must neither lose a readable border nor make a damaged one
        // count.
        EXPECT_EQ(QueryInNewProcess(SPI_GETBORDER), c.border);
    }
}

TEST_F(SystemParametersTest, SessionStoreThatIsNoFileIsPassedOver) {
    dir_.Write("win.ini", kStoredWinIni);
    std::filesystem::create_directories(SessionStorePath());
    EXPECT_EQ(Query(SPI_GETBORDER), 5);
    // With a directory in the store's place the set returns 0 and the value is not kept in the
    // process either, unlike the next test, where there is no runtime directory and the set
    // succeeds.
    EXPECT_EQ(SystemParametersInfo(SPI_SETBORDER, 9, nullptr, SPIF_SENDWININICHANGE), 0);
    EXPECT_EQ(Query(SPI_GETBORDER), 5);
}

TEST_F(SystemParametersTest, WithoutRuntimeDirectoryValuesLiveInTheProcess) {
    dir_.Write("win.ini", kStoredWinIni);
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SystemParametersInfo(SPI_SETFASTTASKSWITCH, 0, nullptr, SPIF_SENDWININICHANGE), 1);
    EXPECT_EQ(Query(SPI_GETFASTTASKSWITCH), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path() / "run"));
    EXPECT_EQ(dir_.Read("win.ini"), kStoredWinIni);
}

TEST_F(SystemParametersTest, WallpaperWithoutFileNameIsReadAfreshFromWinIni) {
    dir_.Write("win.ini", kStoredWinIni);
    // A null name takes the wallpaper and its tiling from win.ini at this moment and keeps them in
    // force, so the edit below shows only after another set.
    EXPECT_EQ(SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDWININICHANGE), 1);
    EXPECT_EQ(PaintedDesktop().WallpaperName, "leaves.bmp");
    EXPECT_TRUE(PaintedDesktop().Tiled);
    dir_.Write("win.ini", "[Desktop]\nWallpaper=(None)\nTileWallPaper=0\n");
    EXPECT_EQ(PaintedDesktop().WallpaperName, "leaves.bmp");  // in force until set again

    EXPECT_EQ(SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDWININICHANGE), 1);
    EXPECT_EQ(PaintedDesktop().WallpaperName, "(None)");
    EXPECT_FALSE(PaintedDesktop().Tiled);
}

TEST_F(SystemParametersTest, WallpaperFileNameIsUsedAndStoredOnlyWhenAsked) {
    dir_.Write("win.ini", kStoredWinIni);
    char waves[] = "waves.bmp";
    EXPECT_EQ(SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, waves, SPIF_SENDWININICHANGE), 1);
    EXPECT_EQ(PaintedDesktop().WallpaperName, "waves.bmp");
    EXPECT_TRUE(PaintedDesktop().Tiled);
    EXPECT_EQ(dir_.Read("win.ini"), kStoredWinIni);

    // The session store is made of lines and uses the percent sign for escapes, so these two
    // characters are the ones a name could lose there.
    char odd[] = "odd\n%name.bmp";  // kept whole
    EXPECT_EQ(SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, odd, SPIF_SENDWININICHANGE), 1);
    EXPECT_EQ(PaintedDesktop().WallpaperName, odd);

    EXPECT_EQ(SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, waves, SPIF_UPDATEINIFILE), 1);
    EXPECT_EQ(ReadProfileText(kWinIniFile, "Desktop", "Wallpaper", ""), "waves.bmp");
}

}  // namespace
