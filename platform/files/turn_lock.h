#pragma once

#include <string>

#include "platform/files/file_descriptor.h"
#include "platform/files/file_lock.h"

// The turn of one writer of a file among the writers of the session. A file that is replaced by
// a rename is a poor thing to wait on: the writer holding it puts a new file in its place and
// locks that one again before a waiter has even found it, again and again. So writers first take
// a lock file of their own that is never replaced, in our private runtime directory; the kernel
// gives it to the waiters one after another. The file's own lock still keeps out writers that
// have no such directory.
class TurnLock {
  public:
    // Takes the turn named `key` in the private directory `directoryFd`, waiting until the
    // deadline at most. With no directory (-1) there are no turns, and nothing is waited for.
    TurnLock(int directoryFd, const std::string& key, LockDeadline deadline);
    // False when the turn did not come before the deadline.
    bool Held() const { return held_; }

  private:
    FileDescriptor lock_{-1};
    bool held_ = true;
};
