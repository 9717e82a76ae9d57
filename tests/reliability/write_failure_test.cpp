// SPDX-License-Identifier: GPL-3.0-or-later
// A write the file system cuts short (the file-size limit) or refuses (a read-only directory or
// file) raises "Unable to write to win.ini" and leaves win.ini exactly as it was, with nothing
// beside it; the same write with just enough room goes through whole.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <set>
#include <string>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "reliability/reliability_support.h"
#include "tests/support/child_runs.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_windows_dir.h"

namespace {

const std::string kWinIniText =
    "[windows]\r\nBeep=yes\r\nBorderWidth=3\r\nCursorBlinkRate=530\r\n\r\n"
    "[Desktop]\r\nPattern=170 85 170 85 170 85 170 85\r\nWallpaper=(None)\r\n"
    "TileWallPaper=0\r\n\r\n[intl]\r\nsLanguage=enu\r\n";

struct Operation {
    std::string name;
    std::function<void()> run;
};

const Operation kOperations[] = {
    {"WriteProfileText of the pattern",
     [] {
         WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey,
                          "136 84 34 69 136 21 34 81");
     }},
    {"WriteProfileInteger of the blink rate",
     [] {
         WriteProfileInteger(*OpenProfile(kWinIni), kWindowsSection, kCursorBlinkRateKey, 1200);
     }},
    {"WriteProfileText of a new section",
     [] { WriteProfileText(*OpenProfile(kWinIni), "colors", "Background", "192 192 192"); }},
    {"EraseProfileSection", [] { EraseProfileSection(*OpenProfile(kWinIni), "intl"); }},
    {"DeleteProfileKey",
     [] { DeleteProfileKey(*OpenProfile(kWinIni), kDesktopSection, kWallpaperKey); }},
};

// What the operation makes of win.ini when nothing stands in its way.
std::string ContentAfter(const Operation& operation) {
    TempWindowsDir reference;
    reference.Write("win.ini", kWinIniText);
    operation.run();
    return reference.Read("win.ini");
}

// Runs the operation in a child whose files may grow to `limit` bytes; its error or "no error".
std::string RunWithFileSizeLimit(const Operation& operation, rlim_t limit) {
    return RunInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) {
            return std::string("setrlimit failed");
        }
        return ErrorOf(operation.run);
    });
}

TEST(WriteFailure, TheFileSizeLimitLeavesWinIniUnchangedAndJustEnoughRoomWritesItWhole) {
    for (const Operation& operation : kOperations) {
        SCOPED_TRACE(operation.name);
        const std::string after = ContentAfter(operation);
        ASSERT_NE(after, kWinIniText);
        const rlim_t tooSmall[] = {0, 1, after.size() / 2, after.size() - 1};
        for (const rlim_t limit : tooSmall) {
            TempWindowsDir dir;
            dir.Write("win.ini", kWinIniText);
            EXPECT_EQ(RunWithFileSizeLimit(operation, limit), "Unable to write to win.ini")
                << "limit " << limit;
            EXPECT_EQ(dir.Read("win.ini"), kWinIniText) << "limit " << limit;
            EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"run", "win.ini"}));
        }
        TempWindowsDir dir;
        dir.Write("win.ini", kWinIniText);
        EXPECT_EQ(RunWithFileSizeLimit(operation, after.size()), "no error");
        EXPECT_EQ(dir.Read("win.ini"), after);
        EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"run", "win.ini"}));
    }
}

// As an ordinary user, for whom permission bits hold (root is made "nobody" for it).
TEST(WriteFailure, AReadOnlyDirectoryOrFileLeavesWinIniUnchanged) {
    const struct {
        const char* name;
        const char* path;  // relative to the Windows directory
        mode_t mode;
    } places[] = {
        {"read-only directory", ".", 0555},
        {"read-only win.ini", "win.ini", 0444},
    };
    for (const auto& place : places) {
        for (const Operation& operation : kOperations) {
            SCOPED_TRACE(std::string(place.name) + ", " + operation.name);
            TempWindowsDir dir;
            dir.Write("win.ini", kWinIniText);
            const std::string outcome = RunWithoutPrivileges(dir.Path(), [&] {
                if (chmod((dir.Path() / place.path).c_str(), place.mode) != 0) {
                    return std::string("chmod failed");
                }
                return ErrorOf(operation.run);
            });
            EXPECT_EQ(outcome, "Unable to write to win.ini");
            chmod(dir.Path().c_str(), 0755);
            EXPECT_EQ(dir.Read("win.ini"), kWinIniText);
            EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"run", "win.ini"}));
        }
    }
}

}  // namespace
