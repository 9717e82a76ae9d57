// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/profile_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/environment_setting.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// Checks which directory profiles live in and which file there a name picks. WINDIR is preferred,
// then XDG_CONFIG_HOME, then HOME, with an empty WINDIR or a relative XDG_CONFIG_HOME passed over.
// The other tests check that reading creates nothing and that a file whose name differs only in
// letter case is found.
TEST(ProfileDirectory, ComesFromWindirElseTheUsersConfigurationDirectory) {
    struct Case {
        std::optional<std::string> windir, config, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/win", "/cfg", "/home/u", "/win"},
        {std::nullopt, "/cfg", "/home/u", "/cfg/backdrop"},
        {"", "/cfg", "/home/u", "/cfg/backdrop"},
        {std::nullopt, std::nullopt, "/home/u", "/home/u/.config/backdrop"},
        {std::nullopt, "relative/cfg", "/home/u", "/home/u/.config/backdrop"},
    };
    for (const Case& c : cases) {
        const EnvironmentSetting windir("WINDIR", c.windir);
        const EnvironmentSetting config("XDG_CONFIG_HOME", c.config);
        const EnvironmentSetting home("HOME", c.home);
        EXPECT_EQ(ProfileDirectory(), std::filesystem::path(c.expected)) << c.expected;
    }
}

TEST(ProfileDirectory, IsCreatedWhenFirstWrittenAndNotBefore) {
    TempWindowsDir dir;
    const std::filesystem::path config = dir.Path() / "config";
    // TempWindowsDir has pointed WINDIR at its own directory, which would win over XDG_CONFIG_HOME
    // unless it is taken away.
    const EnvironmentSetting windir("WINDIR", std::nullopt);
    const EnvironmentSetting xdg("XDG_CONFIG_HOME", config.string());
    const auto ini = OpenProfile(kWinIni);
    EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, kNoneMarker), "(None)");
    // The test never creates config itself, so the write below has to make both config and
    // backdrop within it.
    EXPECT_FALSE(std::filesystem::exists(config));
    WriteProfileText(*ini, kDesktopSection, kPatternKey, "1 2 3 4 5 6 7 8");
    EXPECT_TRUE(std::filesystem::is_regular_file(config / "backdrop" / "win.ini"));
    EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, kNoneMarker), "1 2 3 4 5 6 7 8");
}

TEST(ProfilePath, FindsAnExistingFileWithoutRegardToLetterCase) {
    TempWindowsDir dir;
    // With no file there yet, the name comes back as it was asked for.
    EXPECT_EQ(ProfilePath("win.ini"), dir.Path() / "win.ini");
    dir.Write("WIN.INI", "");
    dir.Write("Control.Ini", "");
    EXPECT_EQ(ProfilePath("win.ini"), dir.Path() / "WIN.INI");
    EXPECT_EQ(ProfilePath("control.ini"), dir.Path() / "Control.Ini");
    EXPECT_EQ(ProfilePath("system.ini"), dir.Path() / "system.ini");
    // Needs a file system that tells letter case apart, as win.ini and WIN.INI now stand side by
    // side.
    dir.Write("win.ini", "");  // an exact match wins
    EXPECT_EQ(ProfilePath("win.ini"), dir.Path() / "win.ini");
}

}  // namespace
