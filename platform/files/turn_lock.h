// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/files/file_descriptor.h"
#include "platform/files/file_lock.h"

// The turn of one writer of a file among all its writers. A file that is replaced by a rename is
// a poor thing to wait on: the writer holding it puts a new file in its place and locks that one
// before a waiter has even found it, again and again. So writers take turns on a lock file of
// their own beside the file they write, which is not replaced while anyone waits for it; the
// kernel gives it to the waiters one after another. Only a process that may write the directory
// (and so the file) can make or open that lock file, so nobody who may merely read the file can
// hold up its writers. The last writer out removes the lock file again.
class TurnLock {
  public:
    // Takes the turn on the lock file `name` in `directoryFd`, made with `mode` (before the
    // umask) when missing, waiting until the deadline at most.
    TurnLock(int directoryFd, std::string name, mode_t mode, LockDeadline deadline);
    ~TurnLock();
    TurnLock(const TurnLock&) = delete;
    TurnLock& operator=(const TurnLock&) = delete;

    // False when the turn did not come before the deadline, or the lock file could not be used.
    bool Held() const { return held_; }

  private:
    bool TakeOnce(mode_t mode, LockDeadline deadline, bool& removed);

    int directoryFd_;
    std::string name_;
    FileDescriptor lock_{-1};
    bool held_ = false;
};

// The name of the lock file by which the writers of `fileName` take turns.
std::string TurnLockNameOf(const std::string& fileName);
