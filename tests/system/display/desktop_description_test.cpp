// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/desktop_description.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_windows_dir.h"

namespace {

// Checks how the desktop's settings are read, from single values up to files on disk. Text for the
// background colour and the pattern goes straight to the parsers; the description test then writes
// a WIN.INI and reads the same settings through it, along with the wallpaper. The wallpaper tests
// place files in two directories and look at which one is found and in what form its path comes
// back. Those file tests build a TempWindowsDir first, because the lookups depend on the directory
// it sets up.
struct ColourCase {
    const char* text;
    TColor expected;
};

class BackgroundColour : public testing::TestWithParam<ColourCase> {};

TEST_P(BackgroundColour, ReadsThreeNumbersOrIsTheDefault) {
    EXPECT_EQ(ParseBackgroundColor(GetParam().text), GetParam().expected)
        << "\"" << GetParam().text << "\"";
}

// The text gives red, green, blue, while the value holds red in its lowest byte: 255 128 0 becomes
// 0x000080FF, and 12 34 56 (0x0C, 0x22, 0x38) becomes 0x0038220C. One wrong part, such as 256 or
// 3x, costs the whole value, not just that part.
INSTANTIATE_TEST_SUITE_P(Values, BackgroundColour,
                         testing::Values(ColourCase{"0 0 255", 0x00FF0000},
                                         ColourCase{"255 128 0", 0x000080FF},
                                         ColourCase{"  12\t34  56 ", 0x0038220C},
                                         ColourCase{"0 0 0", 0}, ColourCase{"", kDefaultBackground},
                                         ColourCase{"1 2", kDefaultBackground},
                                         ColourCase{"1 2 3 4", kDefaultBackground},
                                         ColourCase{"256 0 0", kDefaultBackground},
                                         ColourCase{"-1 0 0", kDefaultBackground},
                                         ColourCase{"1,2,3", kDefaultBackground},
                                         ColourCase{"red green blue", kDefaultBackground},
                                         ColourCase{"1 2 3x", kDefaultBackground}));

TEST(DesktopPattern, AReadableValueGivesItsCellsAndAnythingElseNone) {
    const std::optional<TPatternGrid> gems = ParsePattern("16 56 124 56 16 0 0 0");
    ASSERT_TRUE(gems);
    // Row 0 is 16: only column 3 (bit 4) set. Row 2 is 124: columns 1 to 5.
    for (int c = 0; c < 8; ++c) {
        // Column c reads bit 7 - c, so the leftmost cell is the highest bit of the row's number.
        EXPECT_EQ((*gems)[GridIndex(c, 0)], c == 3 ? 1 : 0) << c;
        EXPECT_EQ((*gems)[GridIndex(c, 2)], c >= 1 && c <= 5 ? 1 : 0) << c;
        EXPECT_EQ((*gems)[GridIndex(c, 7)], 0) << c;
    }
    EXPECT_FALSE(ParsePattern("(None)"));
    EXPECT_FALSE(ParsePattern("1 2 x 4 5 6 7 8"));
    EXPECT_FALSE(ParsePattern(""));
}

TEST(DesktopDescription, ComesFromWinIniAndDefaultsWhatItDoesNotSay) {
    TempWindowsDir dir;
    const TDesktopDescription empty = ReadDesktopDescription();
    EXPECT_EQ(empty.Background, kDefaultBackground);
    EXPECT_FALSE(empty.Pattern);
    EXPECT_TRUE(empty.WallpaperPath.empty());
    EXPECT_FALSE(empty.Tiled);

    // The file only has to exist for its path to be filled in; its content is no picture.
    dir.Write("picture.bmp", "x");
    dir.Write("WIN.INI",
              "[colors]\r\nBackground=0 0 255\r\n[Desktop]\r\nPattern=1 2 3 4 5 6 7 8\r\n"
              "Wallpaper=picture.bmp\r\nTileWallPaper=2\r\n");
    const TDesktopDescription set = ReadDesktopDescription();
    EXPECT_EQ(set.Background, 0x00FF0000);
    ASSERT_TRUE(set.Pattern);
    // Row 0 holds 1, the lowest bit, which is the rightmost column.
    EXPECT_EQ((*set.Pattern)[GridIndex(7, 0)], 1);
    EXPECT_EQ(set.WallpaperName, "picture.bmp");
    EXPECT_EQ(set.WallpaperPath, "picture.bmp");
    EXPECT_TRUE(set.Tiled);
}

TEST(DesktopWallpaper, IsFoundInTheCurrentDirectoryThenInTheProfileDirectory) {
    TempWindowsDir dir;
    const std::filesystem::path elsewhere = dir.Path() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    dir.Write("profile.bmp", "x");
    dir.Write("elsewhere/here.bmp", "x");
    dir.Write("elsewhere/profile.bmp", "x");
    std::filesystem::create_directory(dir.Path() / "folder.bmp");
    // Moving away parts the current directory from the profile directory, which the lookups below
    // must tell apart.
    std::filesystem::current_path(elsewhere);

    EXPECT_EQ(FindWallpaper("here.bmp"), "here.bmp");
    EXPECT_EQ(FindWallpaper("profile.bmp"), "profile.bmp") << "the current directory first";
    std::filesystem::remove(elsewhere / "profile.bmp");
    EXPECT_EQ(FindWallpaper("profile.bmp"), (dir.Path() / "profile.bmp").string());
    EXPECT_EQ(FindWallpaper((elsewhere / "here.bmp").string()), (elsewhere / "here.bmp").string());
    for (const char* none : {"(None)", "", "missing.bmp", "folder.bmp", "C:\\WINDOWS\\"}) {
        EXPECT_EQ(FindWallpaper(none), "") << none;
    }
}

}  // namespace

TEST(DesktopWallpaper, ANameAsASixteenBitSystemWroteItIsFoundByItsLastPartInAnyCase) {
    TempWindowsDir dir;
    dir.Write("TILES.BMP", "x");
    dir.Write("Rings.bmp", "x");
    EXPECT_EQ(FindWallpaper("tiles.bmp"), "TILES.BMP");
    // The DOS directories are dropped, and the name comes back as spelled on disk.
    EXPECT_EQ(FindWallpaper("C:\\WINDOWS\\RINGS.BMP"), "Rings.bmp");
    const std::filesystem::path elsewhere = dir.Path() / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    std::filesystem::current_path(elsewhere);
    EXPECT_EQ(FindWallpaper("c:tiles.bmp"), (dir.Path() / "TILES.BMP").string());
}
