// SPDX-License-Identifier: GPL-3.0-or-later
// A writer waits for a lock held elsewhere a bounded time, then fails as any write does; only a
// process that may write the profile can hold it up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/files/write_faults.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/child_runs.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_windows_dir.h"

namespace {

const std::string kStarting = "[Desktop]\r\nPattern=(None)\r\n";

// A child process that does `hold` (which takes some lock), tells the parent, and keeps what it
// holds until the parent lets it go.
class LockHolder {
  public:
    explicit LockHolder(const std::function<void(int ready, int release)>& hold) {
        if (pipe(ready_) != 0 || pipe(release_) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        child_ = fork();
        if (child_ == 0) {
            close(ready_[0]);
            close(release_[1]);
            hold(ready_[1], release_[0]);
            _exit(0);
        }
        close(ready_[1]);
        close(release_[0]);
        char byte = 0;
        held_ = read(ready_[0], &byte, 1) == 1;
    }
    ~LockHolder() { Release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool Held() const { return held_; }
    // Lets the child go and waits for its end.
    void Release() {
        if (child_ <= 0) {
            return;
        }
        close(release_[1]);
        close(ready_[0]);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
    }

    // For `hold`: tells the parent and waits to be let go.
    static void Hold(int ready, int release) {
        const char byte = 1;
        if (write(ready, &byte, 1) == 1) {
            char ignored;
            [[maybe_unused]] const ssize_t got = read(release, &ignored, 1);
        }
    }

  private:
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t child_ = -1;
    bool held_ = false;
};

// Our writer in this process, stopped before its rename until it is let go.
void WriteStuckBeforeRename(int ready, int release) {
    SetWriteFaultHook([&](std::string_view, WriteStep step) {
        if (step == WriteStep::kRename) {
            LockHolder::Hold(ready, release);
        }
        return 0;
    });
    WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kWallpaperKey, "waves.bmp");
}

// Locks the whole of `fd` with `type` through the fcntl `command`.
bool LockWhole(int fd, int command, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, command, &lock) == 0;
}

TEST(WriteLock, ALockHeldByAnotherProcessEndsTheWriteAfterTheWaitAndChangesNothing) {
    struct Case {
        const char* what;
        std::function<void(int ready, int release)> hold;
        const char* wallpaperAfter;  // what the holder wrote, once let go
        bool asAnotherUser = false;  // the holder is "nobody", who may write the profile too
    };
    const Case cases[] = {
        // Any program that may write the file can lock it the way such programs do.
        {"a record lock of another program on the file",
         [](int ready, int release) {
             const int fd = open("win.ini", O_RDWR);
             if (fd >= 0 && LockWhole(fd, F_SETLK, F_WRLCK)) {
                 LockHolder::Hold(ready, release);
             }
         },
         "none"},
        // One of our own writers, stopped in the middle of its write.
        {"our writer, stuck before its rename", WriteStuckBeforeRename, "waves.bmp"},
        // The same, run by another user who shares the profile and may write it.
        {"another user's writer, stuck before its rename",
         [](int ready, int release) {
             if (BecomeNobody()) {
                 WriteStuckBeforeRename(ready, release);
             }
         },
         "waves.bmp", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asAnotherUser && geteuid() != 0) {
            continue;  // another user needs root to become one
        }
        TempWindowsDir dir;
        dir.Write("win.ini", kStarting);
        if (c.asAnotherUser) {
            std::filesystem::permissions(dir.Path(), std::filesystem::perms::all);
            std::filesystem::permissions(
                dir.Path() / "win.ini",
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                    std::filesystem::perms::others_read | std::filesystem::perms::others_write);
        }
        LockHolder holder(c.hold);
        ASSERT_TRUE(holder.Held());
        const auto ini = OpenProfile(kWinIni);

        // Reading takes no lock.
        EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, ""), "(None)");
        EXPECT_EQ(ErrorOf([&] { WriteProfileText(*ini, kDesktopSection, kPatternKey, "1 2"); }),
                  "Unable to write to win.ini");
        EXPECT_EQ(dir.Read("win.ini"), kStarting);

        // Once it is let go, writes go through again and keep whatever the holder wrote.
        holder.Release();
        WriteProfileText(*ini, kDesktopSection, kPatternKey, "1 2");
        EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, ""), "1 2");
        EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kWallpaperKey, "none"), c.wallpaperAfter);
    }
}

// Whoever may only read win.ini (another user, on a file of mode 0644) can lock it in every way
// a reader can, and the writes still go through at once.
TEST(WriteLock, LocksOfAUserWhoMayOnlyReadTheFileHoldUpNoWrite) {
    struct Case {
        const char* what;
        std::function<bool(int fd)> lock;
    };
    const Case cases[] = {
        {"a shared record lock", [](int fd) { return LockWhole(fd, F_SETLK, F_RDLCK); }},
        {"a shared lock of the open file",
         [](int fd) { return LockWhole(fd, F_OFD_SETLK, F_RDLCK); }},
        {"an exclusive whole-file lock", [](int fd) { return flock(fd, LOCK_EX) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWindowsDir dir;
        dir.Write("win.ini", kStarting);
        std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::group_exec |
                                                     std::filesystem::perms::others_read |
                                                     std::filesystem::perms::others_exec);
        std::filesystem::permissions(
            dir.Path() / "win.ini",
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);
        LockHolder reader([&](int ready, int release) {
            if (geteuid() == 0 && !BecomeNobody()) {
                return;
            }
            const int fd = open("win.ini", O_RDONLY);
            if (fd >= 0 && c.lock(fd)) {
                LockHolder::Hold(ready, release);
            }
        });
        ASSERT_TRUE(reader.Held());
        const auto ini = OpenProfile(kWinIni);
        EXPECT_EQ(ErrorOf([&] {
                      WriteProfileText(*ini, kDesktopSection, kPatternKey, "1 2");
                      WriteProfileText(*ini, kDesktopSection, kWallpaperKey, "waves.bmp");
                  }),
                  "no error");
        EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, ""), "1 2");
        EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kWallpaperKey, ""), "waves.bmp");
    }
}

}  // namespace
