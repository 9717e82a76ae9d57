// SPDX-License-Identifier: GPL-3.0-or-later
// A failing disk can refuse any step of a write; whichever it is, the write reports the profile's
// error and the file stays as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <new>
#include <set>
#include <string>

#include "platform/files/write_faults.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_windows_dir.h"

namespace {

const std::string kStarting =
    "[Desktop]\r\nPattern=(None)\r\nWallpaper=(None)\r\n\r\n[windows]\r\nBorderWidth=3\r\n";

std::set<std::string> FilesIn(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Puts the hook in place for one test and takes it away afterwards.
class FaultHook {
  public:
    explicit FaultHook(WriteFaultHook hook) { SetWriteFaultHook(std::move(hook)); }
    ~FaultHook() { SetWriteFaultHook(nullptr); }
    FaultHook(const FaultHook&) = delete;
    FaultHook& operator=(const FaultHook&) = delete;
};

TEST(WriteFaults, EveryStepThatFailsLeavesTheFileAsItWasAndNoTemporaryFile) {
    const WriteStep steps[] = {WriteStep::kOpen,  WriteStep::kWrite,      WriteStep::kFlush,
                               WriteStep::kClose, WriteStep::kChangeMode, WriteStep::kRename};
    const int errors[] = {EIO, ENOSPC, EDQUOT};
    const std::function<void()> writes[] = {
        [] { WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, "1 2 3"); },
        [] { WriteProfileText(*OpenProfile(kWinIni), "windows", "BorderWidth", "4"); },
        [] { EraseProfileSection(*OpenProfile(kWinIni), kDesktopSection); },
        [] { DeleteProfileKey(*OpenProfile(kWinIni), kDesktopSection, kWallpaperKey); },
    };
    for (const WriteStep step : steps) {
        for (const int error : errors) {
            for (std::size_t w = 0; w < std::size(writes); ++w) {
                SCOPED_TRACE(std::to_string(static_cast<int>(step)) + " " + std::to_string(error) +
                             " " + std::to_string(w));
                TempWindowsDir dir;
                dir.Write("win.ini", kStarting);
                const std::set<std::string> before = FilesIn(dir.Path());
                const FaultHook hook(
                    [&](std::string_view, WriteStep at) { return at == step ? error : 0; });
                EXPECT_EQ(ErrorOf(writes[w]), "Unable to write to win.ini");
                EXPECT_EQ(dir.Read("win.ini"), kStarting);
                EXPECT_EQ(FilesIn(dir.Path()), before);
            }
        }
    }
}

// Memory running out in the middle of a write is that write's failure, not an error of its own.
TEST(WriteFaults, MemoryRunningOutIsAFailedWrite) {
    TempWindowsDir dir;
    dir.Write("win.ini", kStarting);
    const std::set<std::string> before = FilesIn(dir.Path());
    const FaultHook hook([](std::string_view, WriteStep at) -> int {
        if (at == WriteStep::kWrite) {
            throw std::bad_alloc();
        }
        return 0;
    });
    EXPECT_EQ(
        ErrorOf([] { WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, "1"); }),
        "Unable to write to win.ini");
    EXPECT_EQ(dir.Read("win.ini"), kStarting);
    EXPECT_EQ(FilesIn(dir.Path()), before);
}

// After the rename the new file is in place, but not yet sure to last: a failed flush of the
// directory is tried once more, and reported when it fails again.
TEST(WriteFaults, AFailedDirectoryFlushIsTriedOnceMoreThenReported) {
    struct Case {
        int failures;
        const char* outcome;
    };
    const Case cases[] = {{0, "no error"}, {1, "no error"}, {2, "Unable to write to win.ini"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        TempWindowsDir dir;
        dir.Write("win.ini", kStarting);
        int flushes = 0;
        const FaultHook hook([&](std::string_view, WriteStep at) {
            return at == WriteStep::kFlushDirectory && ++flushes <= c.failures ? EIO : 0;
        });
        EXPECT_EQ(ErrorOf([] {
                      WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, "7");
                  }),
                  c.outcome);
        EXPECT_EQ(flushes, c.failures == 0 ? 1 : 2);
        EXPECT_EQ(ReadProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, ""), "7");
    }
}

// A write that would put back what the file already holds has nothing to do, and does nothing.
TEST(WriteFaults, AWriteOfTheValueAlreadyThereTouchesNoFile) {
    TempWindowsDir dir;
    dir.Write("win.ini", kStarting);
    int steps = 0;
    const FaultHook hook([&](std::string_view, WriteStep) {
        ++steps;
        return EIO;
    });
    WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, "(None)");
    DeleteProfileKey(*OpenProfile(kWinIni), kDesktopSection, "Missing");
    EraseProfileSection(*OpenProfile(kWinIni), "Missing");
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(dir.Read("win.ini"), kStarting);
}

}  // namespace
