// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/turn_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The lock file's first byte is the turn, held by one writer at a time. Its second byte is
// shared by every writer that holds or waits for the turn: the writer leaving removes the file
// only when it can lock that byte alone, that is when nobody else is there. A writer that opened
// the file just before it went finds, once it has the turn, that the name no longer names its
// file, and starts again on the new one.

namespace {

constexpr LockRange kTurn{F_WRLCK, 0, 1};
constexpr LockRange kPresent{F_RDLCK, 1, 1};
constexpr LockRange kAlone{F_WRLCK, 1, 1};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool StillNamed(int directoryFd, const std::string& name, int fd) {
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 &&
           ::fstatat(directoryFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           SameFile(opened, named);
}

}  // namespace

std::string TurnLockNameOf(const std::string& fileName) {
    return "." + fileName + ".lock";
}

TurnLock::TurnLock(int directoryFd, std::string name, mode_t mode, LockDeadline deadline)
    : directoryFd_(directoryFd), name_(std::move(name)) {
    bool removed = false;
    do {
        held_ = TakeOnce(mode, deadline, removed);
    } while (!held_ && removed && !DeadlinePassed(deadline));
}

bool TurnLock::TakeOnce(mode_t mode, LockDeadline deadline, bool& removed) {
    lock_.Close();
    removed = false;
    // Made private first, whatever the umask lets through, and only then opened to the writers
    // `mode` names: a reader never gets the moment to open it.
    lock_ = FileDescriptor(
        ::openat(directoryFd_, name_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat status {};
    if (!lock_.Valid() || ::fstat(lock_.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    if (status.st_uid == ::geteuid() && (status.st_mode & 07777) != mode) {
        ::fchmod(lock_.Get(), mode);
    }
    if (!LockFileRange(lock_.Get(), kPresent, deadline) ||
        !LockFileRange(lock_.Get(), kTurn, deadline)) {
        return false;
    }
    removed = !StillNamed(directoryFd_, name_, lock_.Get());
    return !removed;
}

TurnLock::~TurnLock() {
    if (held_ && TryLockFileRange(lock_.Get(), kAlone) &&
        StillNamed(directoryFd_, name_, lock_.Get())) {
        ::unlinkat(directoryFd_, name_.c_str(), 0);
    }
}
