// SPDX-License-Identifier: GPL-3.0-or-later
// Several keys from one reading give what each read alone gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// Puts one list of keys to a range of awkward files and requires ReadProfileTexts to return, in
// the order asked, what ReadProfileText returns for each key with the same default. The single
// read is the yardstick and no values are written out, so the tests hold the two readers together
// rather than fixing what either returns. This name and the next share their first 127 characters
// and differ after them.
const std::string kLongName(140, 'n');
const std::string kLongNameOther = std::string(127, 'n') + "other";

// The length is given because a string built from the bare literal would stop at the NUL, after 13
// of the 39 bytes.
const std::string kNulLine("[Desktop]\nPat\0tern=hidden\nPattern=seen\n", 39);

// Content is a C string, so the file with a NUL cannot be a row of this table and is added in the
// test. A null pointer and an empty string are different cases: no file, and a file of zero bytes.
struct TFileCase {
    const char* What;
    const char* Content;  // null: no file
};

const TFileCase kFiles[] = {
    {"no file", nullptr},
    {"empty", ""},
    {"hand-edited, CRLF",
     "; by hand\r\n[Desktop]\r\nPattern=170 85 170 85 170 85 170 85\r\n  Wallpaper = leaves.bmp\r\n"
     ";TileWallPaper=9\r\nTwice=first\r\nTWICE=second\r\nEmpty=\r\n  [ windows ]  ; words\r\n"
     "CursorBlinkRate=530\r\n[colors]\r\nBackground=0 128 128\r\n"},
    // Only the first section of a name counts, even when the key is in the second only.
    {"a section twice",
     "[Desktop]\nPattern=first\n[windows]\nScreenSaveTimeOut=60\n[desktop]\nPattern=second\n"
     "TileWallPaper=1\n[WINDOWS]\nCursorBlinkRate=200\n"},
    {"keys before any section and odd lines",
     "Pattern=none of ours\n[Desktop]\n=no name\nno equals sign\nWallpaper\nPattern=x\n[Desktop\n"
     "TileWallPaper=2\n"},
    {"no final line end", "[colors]\nBackground=1 2 3"},
    {"lone CR line ends", "[Desktop]\rPattern=1 2 3 4 5 6 7 8\r"},
    {"names longer than compared",
     "[Desktop]"
     "\nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
     "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"
     "=long\nPattern=after it\n"},
};

// Asked for in no particular order, one section's keys spread among the others', some twice.
std::vector<TProfileKey> Keys() {
    // Pattern is asked for twice with different defaults, so where it is missing each request must
    // fall back to its own. No file has a boot section, so the last key gives its default
    // throughout.
    return {
        {kDesktopSection, kTileWallPaperKey, ""},
        {kColorsSection, kBackgroundKey, "192 192 192"},
        {kWindowsSection, kCursorBlinkRateKey, "530"},
        {kDesktopSection, kPatternKey, kNoneMarker},
        {"DESKTOP", "wallpaper", kNoneMarker},
        {kDesktopSection, "twice", "-"},
        {kDesktopSection, "Empty", "-"},
        {kDesktopSection, ";TileWallPaper", "-"},
        {kWindowsSection, kScreenSaveTimeOutKey, ""},
        {kDesktopSection, kPatternKey, "again"},
        {kDesktopSection, kLongName, "-"},
        {kDesktopSection, kLongNameOther, "-"},
        {"boot", kPatternKey, "absent"},
    };
}

TEST(ReadProfileTexts, GivesWhatEachKeyReadAloneGives) {
    std::vector<std::pair<const char*, std::optional<std::string>>> files;
    for (const TFileCase& file : kFiles) {
        // The null pointer is tested first, since building a std::string from it is undefined.
        files.emplace_back(file.What,
                           file.Content ? std::optional<std::string>(file.Content) : std::nullopt);
    }
    files.emplace_back("a NUL in a line", kNulLine);
    for (const auto& [what, content] : files) {
        SCOPED_TRACE(what);
        TempWindowsDir dir;
        if (content) {
            dir.Write("win.ini", *content);
        }
        const auto ini = OpenProfile(kWinIni);
        const std::vector<TProfileKey> keys = Keys();
        const std::vector<std::string> together = ReadProfileTexts(*ini, keys);
        // This has to stop the test on a wrong count, because the loop indexes both vectors by the
        // number of keys.
        ASSERT_EQ(together.size(), keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k) {
            EXPECT_EQ(together[k],
                      ReadProfileText(*ini, keys[k].Section, keys[k].Key, keys[k].Default))
                << "[" << keys[k].Section << "] " << keys[k].Key;
        }
    }
}

TEST(ReadProfileTexts, NoKeysReadNothing) {
    TempWindowsDir dir;
    EXPECT_TRUE(ReadProfileTexts(*OpenProfile(kWinIni), {}).empty());
}

}  // namespace
