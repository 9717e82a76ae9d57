// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>

// How long a writer waits for the lock another writer holds before it gives up and reports the
// write as failed. Our own writes hold it for one pass over the file; a lock held longer belongs
// to a stuck or hostile process, which must cost the user a few seconds, never a frozen window.
inline constexpr std::chrono::milliseconds kLockWait{5000};

using LockDeadline = std::chrono::steady_clock::time_point;

inline LockDeadline LockDeadlineFromNow() {
    return std::chrono::steady_clock::now() + kLockWait;
}

inline bool DeadlinePassed(LockDeadline deadline) {
    return std::chrono::steady_clock::now() >= deadline;
}

// A range of bytes of an open file, locked for writing (`F_WRLCK`, which needs the file open for
// writing) or shared (`F_RDLCK`). `length` 0 runs to the end of any size.
struct LockRange {
    short type;
    off_t start = 0;
    off_t length = 0;
};

// Takes the lock of the open file `fd` on `range`, waiting until the deadline at most. The lock
// belongs to this open file (not to the process): it conflicts with any other open of the file,
// ours included, and goes when `fd` is closed. False when the deadline passed first or the file
// cannot be locked.
bool LockFileRange(int fd, LockRange range, LockDeadline deadline);

// Takes the lock on `range` only when it is free at once; for the lock this open file already
// holds there, this changes its kind.
bool TryLockFileRange(int fd, LockRange range);
