// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/first_start.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/power_loss.h"
#include "tests/support/temp_windows_dir.h"

namespace fs = std::filesystem;

namespace {

// A default directory to seed from, and a profile directory under $XDG_CONFIG_HOME with WINDIR
// unset, as for a user without a Windows directory of their own.
class FirstStartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("WINDIR");
        setenv("XDG_CONFIG_HOME", (root_.Path() / "config").c_str(), 1);
        fs::create_directories(from_);
        for (const char* name : {"win.ini", "control.ini", "system.ini", "TILES.BMP"}) {
            Write(from_ / name, std::string("default ") + name);
        }
        Write(from_ / "saver.bin", "default saver");
        chmod((from_ / "saver.bin").c_str(), 0755);
        fs::create_symlink(from_ / "saver.bin", from_ / "DRIFT.SCR");
        Write(from_ / ".hidden", "x");
        fs::create_directory(from_ / "folder");
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    static void Write(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::string> ProfileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(profile_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempWindowsDir root_;  // WINDIR is unset again in SetUp; it is put back afterwards
    fs::path from_ = root_.Path() / "default";
    fs::path profile_ = root_.Path() / "config" / "backdrop";
};

TEST_F(FirstStartTest, EmptyProfileGetsEveryRegularFileAndASecondStartCopiesNothing) {
    const TSeedOutcome first = SeedProfileDirectory(from_);
    EXPECT_FALSE(first.Failed);
    std::vector<std::string> copied = first.Copied;
    std::sort(copied.begin(), copied.end());
    std::vector<std::string> all = {"DRIFT.SCR", "TILES.BMP",  "control.ini",
                                    "saver.bin", "system.ini", "win.ini"};
    EXPECT_EQ(copied, all);
    // No hidden file but the mark of defaults, no folder, no temporary left.
    all.insert(all.begin(), ".defaults-not-chosen");
    EXPECT_EQ(ProfileNames(), all);
    EXPECT_EQ(Read(profile_ / "win.ini"), "default win.ini");
    // The saver is a copy of what the link names, and stays executable.
    EXPECT_FALSE(fs::is_symlink(profile_ / "DRIFT.SCR"));
    EXPECT_EQ(Read(profile_ / "DRIFT.SCR"), "default saver");
    EXPECT_EQ(access((profile_ / "DRIFT.SCR").c_str(), X_OK), 0);

    Write(profile_ / "TILES.BMP", "changed by the user");
    fs::remove(profile_ / "system.ini");
    const TSeedOutcome second = SeedProfileDirectory(from_);
    EXPECT_TRUE(second.Copied.empty());
    EXPECT_FALSE(second.Failed);
    EXPECT_EQ(Read(profile_ / "TILES.BMP"), "changed by the user");
    EXPECT_FALSE(fs::exists(profile_ / "system.ini"));
}

TEST_F(FirstStartTest, NoUserFileIsReplacedInAnyLetterCase) {
    fs::create_directories(profile_);
    Write(profile_ / "tiles.bmp", "mine");
    Write(profile_ / "System.INI", "mine too");
    const TSeedOutcome outcome = SeedProfileDirectory(from_);
    EXPECT_FALSE(outcome.Failed);
    EXPECT_EQ(ProfileNames(),
              (std::vector<std::string>{".defaults-not-chosen", "DRIFT.SCR", "System.INI",
                                        "control.ini", "saver.bin", "tiles.bmp", "win.ini"}));
    EXPECT_EQ(Read(profile_ / "tiles.bmp"), "mine");
    EXPECT_EQ(Read(profile_ / "System.INI"), "mine too");
}

TEST_F(FirstStartTest, AProfileWithEitherFileOrAWindowsDirectoryIsNeverSeeded) {
    for (const char* existing : {"WIN.INI", "Control.ini"}) {
        fs::remove_all(profile_);
        fs::create_directories(profile_);
        Write(profile_ / existing, "");
        EXPECT_TRUE(SeedProfileDirectory(from_).Copied.empty()) << existing;
        EXPECT_EQ(ProfileNames(), std::vector<std::string>{existing});
    }
    fs::remove_all(profile_);
    const fs::path windir = root_.Path() / "windows";
    fs::create_directory(windir);
    setenv("WINDIR", windir.c_str(), 1);
    EXPECT_TRUE(SeedProfileDirectory(from_).Copied.empty());
    EXPECT_TRUE(fs::is_empty(windir));
    EXPECT_FALSE(fs::exists(profile_));
}

// The profile directory cannot be made (a file in its place, a link to nowhere): nothing is
// copied, the one failure reported is the directory's, and what is in the way stays as it was.
TEST_F(FirstStartTest, AFailedCopyIsReportedOnceAndNothingIsDamaged) {
    fs::create_directories(profile_.parent_path());
    Write(profile_, "a file where the profile directory should be");
    const TSeedOutcome outcome = SeedProfileDirectory(from_);
    EXPECT_TRUE(outcome.Copied.empty());
    ASSERT_TRUE(outcome.Failed);
    EXPECT_EQ(*outcome.Failed, profile_);
    EXPECT_EQ(Read(profile_), "a file where the profile directory should be");

    fs::remove(profile_);
    fs::create_symlink(root_.Path() / "gone" / "backdrop", profile_);
    const TSeedOutcome dangling = SeedProfileDirectory(from_);
    EXPECT_TRUE(dangling.Copied.empty());
    ASSERT_TRUE(dangling.Failed);
    EXPECT_EQ(*dangling.Failed, profile_);
    EXPECT_TRUE(fs::is_symlink(profile_));
    EXPECT_FALSE(fs::exists(root_.Path() / "gone"));
}

// A first start cut short by a power loss before any one of its steps: what was not flushed to
// disk by then is lost (its file left empty, as a file system that had not written it leaves it).
// The next start then finds every file it has whole, removes the dead start's temporary files,
// and copies the rest while neither win.ini nor control.ini is there.
TEST_F(FirstStartTest, APowerLossAtAnyStepLeavesNoEmptyOrPartFileAndTheNextStartFinishes) {
    const WriteSteps steps = StepsOf([&] { SeedProfileDirectory(from_); });
    ASSERT_GT(steps.size(), 0u) << "the copies go through no step that could be cut short";

    for (std::size_t cut = 0; cut < steps.size(); ++cut) {
        SCOPED_TRACE("power lost before step " + std::to_string(cut) + " of " + steps[cut].first);
        fs::remove_all(profile_);
        ASSERT_TRUE(RunCutBefore(cut, [&] { SeedProfileDirectory(from_); }));
        for (const std::string& name : ProfileNames()) {
            if (!FlushedBefore(steps, cut, name)) {
                fs::resize_file(profile_ / name, 0);
            }
        }
        const bool seededBefore =
            fs::exists(profile_ / "win.ini") || fs::exists(profile_ / "control.ini");

        EXPECT_FALSE(SeedProfileDirectory(from_).Failed);
        const std::vector<std::string> names = ProfileNames();
        for (const std::string& name : names) {
            if (name != ".defaults-not-chosen") {
                ASSERT_TRUE(fs::exists(from_ / name)) << name << " is left over";
                EXPECT_EQ(Read(profile_ / name), Read(from_ / name)) << name;
            }
        }
        if (!seededBefore) {
            EXPECT_EQ(names, (std::vector<std::string>{".defaults-not-chosen", "DRIFT.SCR",
                                                       "TILES.BMP", "control.ini", "saver.bin",
                                                       "system.ini", "win.ini"}));
        }
    }
}

TEST_F(FirstStartTest, AMissingDefaultDirectorySeedsNothing) {
    const TSeedOutcome outcome = SeedProfileDirectory(root_.Path() / "absent");
    EXPECT_TRUE(outcome.Copied.empty());
    EXPECT_FALSE(outcome.Failed);
    EXPECT_FALSE(fs::exists(profile_));
}

}  // namespace
