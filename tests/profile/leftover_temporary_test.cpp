// SPDX-License-Identifier: GPL-3.0-or-later
// A writer killed between creating its hidden temporary file and the rename leaves the file
// behind; the next writer clears such files away under the directory lock.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/temp_windows_dir.h"

namespace {

TEST(LeftoverTemporaryFiles, TheNextWriteRemovesThoseOfItsFileAndNothingThatOnlyLooksLikeOne) {
    TempWindowsDir dir;
    dir.Write("win.ini", "[Desktop]\nPattern=(None)\n");
    const std::string leftovers[] = {".win.ini.new-123-0", ".win.ini.new-4567-12"};
    const std::string lookAlikes[] = {
        ".win.ini.new-abc", "win.ini.new-1-1",      ".win.ini.new-1-",
        ".win.ini.new--1",  ".win.ini.new-1-1x",    ".win.ini.new-1-1.bak",
        ".WIN.INI.new-1-1", ".control.ini.new-1-1", ".win.ini.new-1",
    };
    for (const std::string& name : leftovers) {
        dir.Write(name, "[Desktop]\nPattern=half");
    }
    for (const std::string& name : lookAlikes) {
        dir.Write(name, "kept");
    }
    // Only regular files are removed: a directory of that name is no file of ours.
    std::filesystem::create_directory(dir.Path() / ".win.ini.new-9-9");

    WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, "1 2 3 4 5 6 7 8");

    EXPECT_EQ(dir.Read("win.ini"), "[Desktop]\nPattern=1 2 3 4 5 6 7 8\n");
    for (const std::string& name : leftovers) {
        EXPECT_FALSE(dir.Exists(name)) << name;
    }
    for (const std::string& name : lookAlikes) {
        EXPECT_EQ(dir.Read(name), "kept") << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / ".win.ini.new-9-9"));
}

// A link can put the file outside the profile directory, where our lock does not reach: a
// temporary file there may belong to a live writer of another profile directory.
TEST(LeftoverTemporaryFiles, ThoseBesideALinkedFileOutsideTheProfileDirectoryAreLeftAlone) {
    TempWindowsDir elsewhere;
    TempWindowsDir dir;  // made second, so that it is the profile directory
    elsewhere.Write("settings.ini", "[Desktop]\nPattern=(None)\n");
    elsewhere.Write(".settings.ini.new-123-0", "in use");
    std::filesystem::create_symlink(elsewhere.Path() / "settings.ini", dir.Path() / "win.ini");

    WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, "1 2 3 4 5 6 7 8");

    EXPECT_EQ(elsewhere.Read("settings.ini"), "[Desktop]\nPattern=1 2 3 4 5 6 7 8\n");
    EXPECT_EQ(elsewhere.Read(".settings.ini.new-123-0"), "in use");
}

}  // namespace
