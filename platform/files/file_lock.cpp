// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/files/file_descriptor.h"

// The kernel gives a lock to its waiters as soon as it is free, so a blocking wait is fair to
// our other writers, where polling would let a busy writer take the lock again and again. The
// kernel's wait has no time limit, so it runs on a thread of its own. When the deadline passes
// first, that thread is left to itself: it holds its own descriptor of the same open file, and
// once it gets the lock it closes that descriptor, which lets the lock go again (a lock of an
// open file lasts only as long as some descriptor of it is open).

namespace {

struct LockWait {
    FileDescriptor file{-1};  // the waiter's own descriptor of the open file
    FileDescriptor done{-1};  // eventfd, signalled when the request has returned
    LockRange range{};
    std::atomic<bool> locked{false};
};

flock LockOf(LockRange range) {
    flock lock{};
    lock.l_type = range.type;
    lock.l_whence = SEEK_SET;
    lock.l_start = range.start;
    lock.l_len = range.length;
    return lock;
}

void WaitForLock(const std::shared_ptr<LockWait>& wait) {
    flock lock = LockOf(wait->range);
    int result;
    do {
        result = ::fcntl(wait->file.Get(), F_OFD_SETLKW, &lock);
    } while (result != 0 && errno == EINTR);
    wait->locked = result == 0;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wait->done.Get(), &one, sizeof one);
    wait->file.Close();
}

int MillisecondsUntil(LockDeadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() <= 0 ? 0 : static_cast<int>(left.count()) + 1;
}

}  // namespace

bool TryLockFileRange(int fd, LockRange range) {
    flock lock = LockOf(range);
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool LockFileRange(int fd, LockRange range, LockDeadline deadline) {
    if (TryLockFileRange(fd, range)) {
        return true;
    }
    if (errno != EAGAIN && errno != EACCES) {
        return false;
    }
    auto wait = std::make_shared<LockWait>();
    wait->range = range;
    wait->file = FileDescriptor(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    wait->done = FileDescriptor(::eventfd(0, EFD_CLOEXEC));
    if (!wait->file.Valid() || !wait->done.Valid()) {
        return false;
    }
    std::thread waiter;
    try {
        waiter = std::thread(WaitForLock, wait);
    } catch (const std::system_error&) {
        return false;
    }
    pollfd ready{wait->done.Get(), POLLIN, 0};
    int polled;
    do {
        polled = ::poll(&ready, 1, MillisecondsUntil(deadline));
    } while (polled < 0 && errno == EINTR);
    if (polled <= 0) {
        waiter.detach();
        return false;
    }
    waiter.join();
    return wait->locked;
}
