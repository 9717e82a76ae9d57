#include "platform/files/locked_update.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_descriptor.h"

namespace {

// Writers that replace the file again and again could make an update start over without end;
// the lock's deadline bounds the waits, this the rounds.
constexpr int kMaxRounds = 16;

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

UpdateOutcome UpdateLockedFile(int directoryFd, const std::string& fileName,
                               const UpdateOptions& options, const FileEdit& edit) {
    for (int round = 0; round < kMaxRounds; ++round) {
        const FileDescriptor source(
            ::openat(directoryFd, fileName.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (!source.Valid()) {
            if (errno != ENOENT) {
                return UpdateOutcome::kFailed;
            }
        } else {
            if (::fstat(source.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
                !LockForWriting(source.Get(), options.deadline)) {
                return UpdateOutcome::kFailed;
            }
            // The lock is on the file we opened: a writer that held it may have put another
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
