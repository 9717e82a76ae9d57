#pragma once

#include <chrono>

// How long a writer waits for the lock another writer holds before it gives up and reports the
// write as failed. Our own writes hold it for one pass over the file; a lock held longer belongs
// to a stuck or hostile process, which must cost the user a few seconds, never a frozen window.
inline constexpr std::chrono::milliseconds kLockWait{5000};

using LockDeadline = std::chrono::steady_clock::time_point;

inline LockDeadline LockDeadlineFromNow() {
    return std::chrono::steady_clock::now() + kLockWait;
}

// Takes the exclusive lock of the open file `fd`, which must be open for writing, so that only a
// process that may write the file can hold it. The lock belongs to this open file (not to the
// process): it conflicts with any other open of the file, ours included, and goes when `fd` is
// closed. False when the deadline passed first or the file cannot be locked.
bool LockForWriting(int fd, LockDeadline deadline);
