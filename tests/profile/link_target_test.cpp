// SPDX-License-Identifier: GPL-3.0-or-later
// A profile file may be a link to a file elsewhere, which a write must reach whether it exists
// yet or not: replacing the link by a plain file would cut the user's setup apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_windows_dir.h"

namespace {

namespace fs = std::filesystem;

// Points win.ini at its target through several shapes of symbolic link and checks where a profile
// write ends up. Each case's arrange builds the links in a fresh directory, then the file is
// opened and written by the name win.ini, and the checks look at the link and at what lies behind
// it. The first test has targets that can be created, the second has targets that cannot, where
// the write must raise an error.
TEST(LinkedProfileFile, AWriteThroughALinkToAMissingFileCreatesThatFileAndKeepsTheLink) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir)> arrange;
        const char* created;  // relative to the Windows directory
    };
    const Case cases[] = {
        {"absolute link",
         [](const fs::path& dir) {
             fs::create_directory(dir / "real");
             fs::create_symlink(dir / "real" / "settings.ini", dir / "win.ini");
         },
         "real/settings.ini"},
        {"relative link",
         [](const fs::path& dir) {
             fs::create_directory(dir / "real");
             // The link stores this text as given, and it is resolved from the directory that
             // holds the link, not from the working directory.
             fs::create_symlink("real/settings.ini", dir / "win.ini");
         },
         "real/settings.ini"},
        {"a link to a dangling link",
         [](const fs::path& dir) {
             fs::create_directories(dir / "a" / "b");
             // Counts from a/, where middle.ini lies, so the chain ends at a/b/final.ini and not
             // at b/final.ini.
             fs::create_symlink("b/final.ini", dir / "a" / "middle.ini");
             fs::create_symlink("a/middle.ini", dir / "win.ini");
         },
         "a/b/final.ini"},
        {"a link through a linked directory",
         [](const fs::path& dir) {
             fs::create_directory(dir / "real");
             fs::create_directory_symlink("real", dir / "alias");
             fs::create_symlink("alias/settings.ini", dir / "win.ini");
         },
         "real/settings.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWindowsDir dir;
        c.arrange(dir.Path());
        const auto ini = OpenProfile(kWinIni);
        // The link still dangles here, so the read falls back to its default.
        EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, "(None)"), "(None)");

        WriteProfileText(*ini, kDesktopSection, kPatternKey, "1 2 3 4 5 6 7 8");
        // Meets the file that the first write made, so both keys must end up under one [Desktop]
        // header.
        WriteProfileText(*ini, kDesktopSection, kWallpaperKey, "leaves.bmp");

        // is_symlink looks at the entry itself, so a plain file renamed over the link would fail
        // here.
        EXPECT_TRUE(fs::is_symlink(dir.Path() / "win.ini"));
        EXPECT_EQ(dir.Read(c.created),
                  "[Desktop]\r\nPattern=1 2 3 4 5 6 7 8\r\nWallpaper=leaves.bmp\r\n");
        EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, ""), "1 2 3 4 5 6 7 8");
    }
}

TEST(LinkedProfileFile, ALinkIntoAMissingDirectoryOrALoopRaisesTheErrorAndMakesNothing) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& dir)> arrange;
    };
    const Case cases[] = {
        {"missing directory",
         [](const fs::path& dir) {
             fs::create_symlink(dir / "gone" / "win.ini", dir / "win.ini");
         }},
        {"a loop",
         [](const fs::path& dir) {
             // Each link names the other, so following them never reaches a file.
             fs::create_symlink("other.ini", dir / "win.ini");
             fs::create_symlink("win.ini", dir / "other.ini");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWindowsDir dir;
        c.arrange(dir.Path());
        EXPECT_EQ(ErrorOf([] {
                      WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, "1");
                  }),
                  "Unable to write to win.ini");
        EXPECT_TRUE(fs::is_symlink(dir.Path() / "win.ini"));
        EXPECT_FALSE(fs::exists(dir.Path() / "gone"));
    }
}

}  // namespace
