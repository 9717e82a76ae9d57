// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/settings_choice.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/strings/exceptions.h"
#include "system/first_start.h"
#include "tests/support/temp_windows_dir.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const char* text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A user without a Windows directory: the profile directory is under $XDG_CONFIG_HOME.
class SettingsChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("WINDIR");
        setenv("XDG_CONFIG_HOME", (root_.Path() / "config").c_str(), 1);
        fs::create_directories(defaults_);
        Write(defaults_ / "win.ini", "[Desktop]\nPattern=1 2 3 4 5 6 7 8\n");
        Write(defaults_ / "control.ini", "[Patterns]\n");
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    TempWindowsDir root_;  // WINDIR is unset again in SetUp; it is put back afterwards
    fs::path defaults_ = root_.Path() / "default";
    fs::path profile_ = root_.Path() / "config" / "backdrop";
};

TEST_F(SettingsChoiceTest, NoWinIniIsNoChoiceEvenWithOtherFiles) {
    EXPECT_FALSE(SettingsChosen());
    fs::create_directories(profile_);
    Write(profile_ / "control.ini", "[Patterns]\n");
    Write(profile_ / "system.ini", "[boot]\n");
    EXPECT_FALSE(SettingsChosen());
}

TEST_F(SettingsChoiceTest, SeededDefaultsBecomeAChoiceOnlyWhenConfirmed) {
    ASSERT_FALSE(SeedProfileDirectory(defaults_).Failed);
    ASSERT_TRUE(fs::exists(profile_ / "win.ini"));
    EXPECT_FALSE(SettingsChosen());
    // A second start seeds nothing and leaves them defaults.
    EXPECT_TRUE(SeedProfileDirectory(defaults_).Copied.empty());
    EXPECT_FALSE(SettingsChosen());

    ConfirmSettingsChoice();
    EXPECT_TRUE(SettingsChosen());
    ConfirmSettingsChoice();  // a later OK finds nothing left to confirm
    EXPECT_TRUE(SettingsChosen());
}

// Files no first start copied: one written by a program (any letter case) or a Windows
// directory's own.
TEST_F(SettingsChoiceTest, AWinIniNoFirstStartCopiedIsAChoice) {
    fs::create_directories(profile_);
    Write(profile_ / "WIN.INI", "[Desktop]\n");
    EXPECT_TRUE(SettingsChosen());

    const fs::path windir = root_.Path() / "windows";
    fs::create_directory(windir);
    setenv("WINDIR", windir.c_str(), 1);
    EXPECT_FALSE(SettingsChosen());
    EXPECT_TRUE(SeedProfileDirectory(defaults_).Copied.empty());
    Write(windir / "win.ini", "[Desktop]\n");
    EXPECT_TRUE(SettingsChosen());
}

TEST_F(SettingsChoiceTest, AMarkThatCannotBeTakenAwayIsTheWriteError) {
    ASSERT_FALSE(SeedProfileDirectory(defaults_).Failed);
    // A directory in the mark's place cannot be unlinked.
    fs::remove(profile_ / ".defaults-not-chosen");
    fs::create_directory(profile_ / ".defaults-not-chosen");
    try {
        ConfirmSettingsChoice();
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(),
                  "Unable to write to " + (profile_ / ".defaults-not-chosen").string());
    }
    EXPECT_FALSE(SettingsChosen());
}

}  // namespace
