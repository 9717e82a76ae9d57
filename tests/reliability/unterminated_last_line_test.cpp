// SPDX-License-Identifier: GPL-3.0-or-later
// A file whose last line ends in a CR without its LF (cut off after the CR, or written by a
// program that ends lines with CR alone). The reader takes that CR as the line end, so a line
// added after it must complete the line end with an LF, not put a whole new line end after the
// CR: that made the CR part of the old line's value and, with the line added straight after it,
// joined the two lines into one.

#include <gtest/gtest.h>

#include <string>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/temp_windows_dir.h"

namespace {

TEST(UnterminatedLastLine, ALineAddedAfterALoneCrKeepsBothLines) {
    struct Case {
        std::string name, before, section, key, after;
    };
    const Case cases[] = {
        {"new key after the last key", "[windows]\r\nCursorBlinkRate=5\r", kWindowsSection,
         kBorderWidthKey, "[windows]\r\nCursorBlinkRate=5\r\nBorderWidth=3\r\n"},
        {"new section after the last key", "[windows]\r\nCursorBlinkRate=5\r", kDesktopSection,
         kTileWallPaperKey,
         "[windows]\r\nCursorBlinkRate=5\r\n\r\n[Desktop]\r\nTileWallPaper=3\r\n"},
        {"LF file, new section", "[windows]\nCursorBlinkRate=5\r", kDesktopSection,
         kTileWallPaperKey, "[windows]\nCursorBlinkRate=5\r\n\n[Desktop]\nTileWallPaper=3\n"},
        {"new key after a lone section line", "[windows]\r", kWindowsSection, kBorderWidthKey,
         "[windows]\r\nBorderWidth=3\r\n"},
        {"new key after a comment", "[windows]\r\n; note\r", kWindowsSection, kBorderWidthKey,
         "[windows]\r\nBorderWidth=3\r\n; note\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempWindowsDir dir;
        dir.Write("win.ini", c.before);
        const auto ini = OpenProfile(kWinIni);
        const int blinkRateBefore =
            ReadProfileInteger(*ini, kWindowsSection, kCursorBlinkRateKey, -1);
        WriteProfileInteger(*ini, c.section, c.key, 3);
        EXPECT_EQ(dir.Read("win.ini"), c.after);
        EXPECT_EQ(ReadProfileInteger(*ini, c.section, c.key, -1), 3);
        EXPECT_EQ(ReadProfileInteger(*ini, kWindowsSection, kCursorBlinkRateKey, -1),
                  blinkRateBefore);
    }
}

}  // namespace
