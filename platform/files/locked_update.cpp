// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/locked_update.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_descriptor.h"

namespace {

// A shared lock: it waits for a program that locked the whole file for writing (which only a
// program that may write it can do), and no reader's lock holds it up.
constexpr LockRange kWholeFileShared{F_RDLCK, 0, 0};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The lock file may be opened by whoever may write the file, and by nobody else.
// A file still to be made has no other writers yet.
mode_t TurnLockMode(int directoryFd, const std::string& fileName) {
    struct stat status {};
    if (::fstatat(directoryFd, fileName.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode)) {
        return 0600;
    }
    const mode_t writers = status.st_mode & 0222;
    return writers | (writers << 1) | 0600;
}

}  // namespace

UpdateOutcome UpdateLockedFile(int directoryFd, const std::string& fileName,
                               const UpdateOptions& options, const FileEdit& edit) {
    const TurnLock turn(directoryFd, TurnLockNameOf(fileName), TurnLockMode(directoryFd, fileName),
                        options.deadline);
    if (!turn.Held()) {
        return UpdateOutcome::kFailed;
    }
    // Another program that keeps replacing the file makes the update start over; the deadline
    // bounds that as it bounds the waits, and one round is always made.
    for (bool first = true; first || !DeadlinePassed(options.deadline); first = false) {
        const FileDescriptor source(
            ::openat(directoryFd, fileName.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (!source.Valid()) {
            if (errno != ENOENT) {
                return UpdateOutcome::kFailed;
            }
        } else {
            if (::fstat(source.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
                !LockFileRange(source.Get(), kWholeFileShared, options.deadline)) {
                return UpdateOutcome::kFailed;
            }
            // The lock is on the file we opened: a program that held it may have put another
            // file in its place meanwhile, and that one is the file to edit.
            struct stat named {};
            if (::fstatat(directoryFd, fileName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
                !SameFile(named, status)) {
                continue;
            }
            if (::fstat(source.Get(), &status) != 0) {
                return UpdateOutcome::kFailed;
            }
        }
        SplicedCopy copy(source.Get(), {directoryFd, fileName, options.creationMode,
                                        options.removeLeftovers && source.Valid()});
        if (!edit(source.Get(), status, copy)) {
            return UpdateOutcome::kFailed;
        }
        if (!copy.Changed()) {
            return UpdateOutcome::kUnchanged;
        }
        CommitOptions commit;
        if (source.Valid()) {
            commit.keptMode = status.st_mode & 07777;
        }
        commit.flushToDisk = options.flushToDisk;
        commit.onlyIfMissing = !source.Valid();
        switch (copy.Finish(commit)) {
            case CommitOutcome::kDone:
                return UpdateOutcome::kDone;
            case CommitOutcome::kTargetExists:
                continue;  // another writer created it: edit that one
            case CommitOutcome::kFailed:
                return UpdateOutcome::kFailed;
        }
    }
    return UpdateOutcome::kFailed;
}
