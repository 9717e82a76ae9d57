// SPDX-License-Identifier: GPL-3.0-or-later
// Changes in the followed directories are noticed, also in one made after the watch began.
#include "system/session/directory_watch.h"

#include <poll.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "profile/profile.h"
#include "system/session/session_parts.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// Waits for the watch's next notices (a minute only turns a hang into a failure).
bool NextChange(TDirectoryWatch& watch) {
    for (;;) {
        pollfd waiting{watch.Descriptor(), POLLIN, 0};
        if (poll(&waiting, 1, 60'000) != 1) {
            return false;
        }
        if (watch.TakeChanges()) {
            return true;
        }
    }
}

bool ChangeWaiting(TDirectoryWatch& watch) {
    pollfd waiting{watch.Descriptor(), POLLIN, 0};
    return poll(&waiting, 1, 0) == 1 && watch.TakeChanges();
}

TEST(DirectoryWatchTest, AProfileWriteIsNoticed) {
    TempWindowsDir dir;
    TDirectoryWatch watch({dir.Path()});
    EXPECT_FALSE(ChangeWaiting(watch));
    WriteProfileText(TIniFile("win.ini"), "Desktop", "Pattern", "(None)");
    EXPECT_TRUE(NextChange(watch));
}

TEST(DirectoryWatchTest, ReadingTheFilesIsNoChange) {
    TempWindowsDir dir;
    dir.Write("win.ini", "[Desktop]\nPattern=(None)\n");
    TDirectoryWatch watch({dir.Path()});
    EXPECT_EQ(ReadProfileText(TIniFile("win.ini"), "Desktop", "Pattern", ""), "(None)");
    EXPECT_FALSE(ChangeWaiting(watch));
}

TEST(DirectoryWatchTest, ADirectoryMadeLaterIsFollowedOnceItIsThere) {
    TempWindowsDir dir;
    const auto store = dir.Path() / "run" / "backdrop";
    TDirectoryWatch watch({store});
    std::filesystem::create_directory(store);
    EXPECT_TRUE(NextChange(watch));
    std::ofstream(store / "system-parameters") << "x";
    EXPECT_TRUE(NextChange(watch));
}

TEST(DirectoryWatchTest, ADirectoryRemovedAndMadeAgainIsFollowedAgain) {
    TempWindowsDir dir;
    const auto profile = dir.Path() / "profile";
    std::filesystem::create_directory(profile);
    TDirectoryWatch watch({profile});
    std::filesystem::remove(profile);
    EXPECT_TRUE(NextChange(watch));
    std::filesystem::create_directory(profile);
    EXPECT_TRUE(NextChange(watch));
    std::ofstream(profile / "win.ini") << "[Desktop]\n";
    EXPECT_TRUE(NextChange(watch));
}

// The kernel never reports a directory gone while a process still works in it (as the session
// does in the profile directory); its parent reports the name going and coming.
TEST(DirectoryWatchTest, ADirectoryRemovedWhileWorkedInAndMadeAgainIsFollowed) {
    TempWindowsDir dir;
    const auto profile = dir.Path() / "profile";
    std::filesystem::create_directory(profile);
    std::ofstream(profile / "win.ini") << "[Desktop]\n";
    TDirectoryWatch watch({profile});
    std::filesystem::current_path(profile);
    std::filesystem::remove_all(profile);
    EXPECT_TRUE(NextChange(watch));
    std::filesystem::create_directory(profile);
    EXPECT_TRUE(NextChange(watch));
    std::ofstream(profile / "win.ini") << "[Desktop]\nPattern=(None)\n";
    EXPECT_TRUE(NextChange(watch));
    std::ofstream(profile / "control.ini") << "[Patterns]\n";
    EXPECT_TRUE(NextChange(watch));
}

// A dotfiles setup: win.ini a link into a directory of its own, there from the start or made
// later; a change of the file there is a change.
TEST(DirectoryWatchTest, AProfileFileThatIsALinkIsFollowedInTheDirectoryItPointsInto) {
    for (const bool linkedAtStart : {true, false}) {
        SCOPED_TRACE(linkedAtStart ? "linked at the start" : "linked later");
        TempWindowsDir dir;
        const auto dotfiles = dir.Path() / "dotfiles";
        std::filesystem::create_directory(dotfiles);
        std::ofstream(dotfiles / "win.ini") << "[Desktop]\n";
        if (linkedAtStart) {
            std::filesystem::create_symlink(dotfiles / "win.ini", dir.Path() / "win.ini");
        }
        TDirectoryWatch watch(FollowedDirectories);
        if (!linkedAtStart) {
            std::filesystem::create_symlink(dotfiles / "win.ini", dir.Path() / "win.ini");
            EXPECT_TRUE(NextChange(watch));
        }
        EXPECT_FALSE(ChangeWaiting(watch));
        WriteProfileText(TIniFile("win.ini"), "Desktop", "Pattern", "(None)");
        EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "win.ini"));
        EXPECT_TRUE(NextChange(watch));
    }
}

}  // namespace
