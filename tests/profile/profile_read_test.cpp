// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// A hand-edited file in the original platform's form: CRLF, comments, blanks, odd lines.
const std::string kMixedFile =
    "; written by hand\r\n"
    "[Desktop]\r\n"
    "Pattern=170 85 170 85 170 85 170 85\r\n"
    "  Wallpaper = leaves.bmp\r\n"
    "TileWallPaper=1\r\n"
    ";IconSpacing=99\r\n"
    "a line without an equals sign\r\n"
    "\r\n"
    "Quoted=\"a b\"\r\n"
    "Empty=\r\n"
    "Twice=first\r\n"
    "TWICE=second\r\n"
    "=no name\r\n"
    "Spaces=  padded  \r\n"
    "  [ windows ]  ; trailing words\r\n"
    "CursorBlinkRate=530\r\n"
    "[Desktop]\r\n"
    "Pattern=from the second copy\r\n"
    "IconSpacing=11\r\n";

// All rows are looked up in the one file with kNoneMarker as the default, so "(None)" in the table
// means that the key was not found. Empty shows the difference: its line exists, so the result is
// an empty text and not the default. For twice, the line Twice=first comes before TWICE=second and
// wins.
TEST(ReadProfileText, FollowsTheFileConventions) {
    TempWindowsDir dir;
    dir.Write("win.ini", kMixedFile);
    const auto ini = OpenProfile(kWinIni);
    struct Case {
        std::string section, key, expected;
    };
    const Case cases[] = {
        {"Desktop", "Pattern", "170 85 170 85 170 85 170 85"},
        {"DESKTOP", "pattern", "170 85 170 85 170 85 170 85"},
        {"Desktop", "Wallpaper", " leaves.bmp"},  // the value is everything after "="
        {"Desktop", "IconSpacing", "(None)"},     // a comment, and the second [Desktop] is not read
        {"Desktop", ";IconSpacing", "(None)"},
        {"Desktop", "a line without an equals sign", "(None)"},
        {"Desktop", "Quoted", "\"a b\""},
        {"Desktop", "Empty", ""},
        {"Desktop", "twice", "first"},
        {"Desktop", "", "(None)"},
        {"Desktop", "Spaces", "  padded  "},
        {"windows", "CursorBlinkRate", "530"},
        {"Windows", "cursorblinkrate", "530"},
        {"Desktop", "CursorBlinkRate", "(None)"},
        {"boot", "Pattern", "(None)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadProfileText(*ini, c.section, c.key, kNoneMarker), c.expected)
            << "[" << c.section << "] " << c.key;
    }
}

TEST(ReadProfileText, AMissingFileGivesTheDefaultUnchanged) {
    TempWindowsDir dir;
    const auto ini = OpenProfile(kSystemIni);
    EXPECT_EQ(ReadProfileText(*ini, kBootSection, kScreenSaverKey, kNoneMarker), "(None)");
    // The default is longer than the 255 characters a value from the file is cut to, and must
    // still come back whole.
    EXPECT_EQ(ReadProfileText(*ini, kBootSection, kScreenSaverKey, std::string(300, 'd')),
              std::string(300, 'd'));
    // Reading must not leave an empty file behind.
    EXPECT_FALSE(dir.Exists(kSystemIni));
}

TEST(ReadProfileText, CutsNamesTo127AndValuesTo255) {
    TempWindowsDir dir;
    const std::string longName(200, 'n');
    // Both long names begin with the same 127 characters. A lookup for 200 letters is cut to 127
    // and so matches the first line, which is why "short name" is expected and "full name" is not.
    dir.Write("control.ini", "[Patterns]\n" + longName.substr(0, 127) + "=short name\n" + longName +
                                 "=full name\n" + "Long=" + std::string(300, 'v') + "\n[" +
                                 std::string(127, 's') + "]\nk=in long section\n");
    const auto ini = OpenProfile(kControlIni);
    EXPECT_EQ(ReadProfileText(*ini, kPatternsSection, longName, ""), "short name");
    EXPECT_EQ(ReadProfileText(*ini, kPatternsSection, "Long", ""), std::string(255, 'v'));
    // The 200 letters asked for are cut to the 127 that the header holds.
    EXPECT_EQ(ReadProfileText(*ini, std::string(200, 's'), "k", ""), "in long section");
}

TEST(ReadProfileText, AByteOrderMarkAndAMissingFinalLineEndAreHarmless) {
    TempWindowsDir dir;
    // Were the three bytes of the mark taken as part of the first line, the header would not begin
    // with "[" and the key below it would be lost.
    dir.Write("win.ini", "\xEF\xBB\xBF[Desktop]\nPattern=1 2 3 4 5 6 7 8");
    const auto ini = OpenProfile(kWinIni);
    EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, kNoneMarker), "1 2 3 4 5 6 7 8");
}

TEST(ReadProfileText, FindsTheFileWithoutRegardToLetterCase) {
    TempWindowsDir dir;
    dir.Write("WIN.INI", "[Desktop]\r\nWallpaper=castle.bmp\r\n");
    const auto ini = OpenProfile(kWinIni);
    EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kWallpaperKey, kNoneMarker), "castle.bmp");
}

// Used both to write the file and to read it back, so that row i of the table is always key "k"
// followed by i.
std::string NumberedKey(std::size_t i) {
    std::string key = "k";
    key += std::to_string(i);
    return key;
}

// No row holds 99 as its number, so a result of 99 shows that the default was taken. Hexadecimal
// texts fill all 32 bits, so $FFFFFFFF reads as -1, while the decimal 2147483648 is one above the
// largest std::int32_t and is refused. Blanks may lead a decimal number but not a hexadecimal one,
// and none may follow.
TEST(ReadProfileInteger, ReadsIntegerTextsAndFallsBackToTheDefault) {
    struct Case {
        std::string value;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"0x1F", 31},       {"0X1f", 31},      {"$1F", 31},  {"   12", 12}, {"-5", -5},
        {"", 99},           {"12 ", 99},       {"abc", 99},  {" 0x1F", 99}, {"-", 99},
        {"2147483648", 99}, {"$FFFFFFFF", -1}, {"0x", 99},   {"-0x5", 99},  {"+7", 7},
        {"0xFFFFFFFF", -1}, {"0x-5", 99},      {"530", 530},
    };
    TempWindowsDir dir;
    std::string file = "[windows]\n";
    // All the texts go into one section under different keys, so a text that is refused must not
    // disturb the rows after it.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        file += NumberedKey(i) + "=" + cases[i].value + "\n";
    }
    dir.Write("win.ini", file);
    const auto ini = OpenProfile(kWinIni);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(ReadProfileInteger(*ini, kWindowsSection, NumberedKey(i), 99), cases[i].expected)
            << "'" << cases[i].value << "'";
    }
}

TEST(ReadProfileInteger, MissingKeysGiveTheirDefaults) {
    TempWindowsDir dir;
    // Both sections exist, so these defaults come from missing keys and not from a missing section
    // or file.
    dir.Write("win.ini", "[Desktop]\nPattern=(None)\n[windows]\n");
    const auto ini = OpenProfile(kWinIni);
    EXPECT_EQ(ReadProfileInteger(*ini, kDesktopSection, kIconSpacingKey, kDefaultIconSpacing), 75);
    EXPECT_EQ(ReadProfileInteger(*ini, kDesktopSection, kTileWallPaperKey, 0), 0);
    EXPECT_EQ(ReadProfileInteger(*ini, kWindowsSection, kCursorBlinkRateKey, 0), 0);
}

}  // namespace
