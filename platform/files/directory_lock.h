#pragma once

#include "platform/files/file_descriptor.h"

// An exclusive lock on a directory, held while the object lives. Writers lock the directory, not
// the file, because the file is replaced by a rename: a lock on the old file would not hold the
// new one.
class DirectoryLock {
  public:
    explicit DirectoryLock(const char* directory);
    bool Locked() const { return locked_; }
    // The locked directory, open for the *at calls of the writer holding the lock.
    int Descriptor() const { return directory_.Get(); }

  private:
    FileDescriptor directory_;  // the lock goes with the descriptor
    bool locked_ = false;
};
