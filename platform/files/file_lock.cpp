#include "platform/files/file_lock.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/files/file_descriptor.h"

// The kernel gives a lock to its waiters as soon as it is free, so a blocking wait is fair to
// our other writers, where polling would let a busy writer take the lock again and again. The
// kernel's wait has no time limit: it runs on a thread of its own, which is cancelled when the
// deadline passes (a blocking lock request is a cancellation point).

namespace {

struct LockWait {
    int fd = -1;
    int done = -1;       // eventfd, signalled when the request has returned
    bool locked = false;  // set before `done` is signalled
};

flock WholeFileWriteLock() {
    flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

void* WaitForLock(void* argument) {
    auto* wait = static_cast<LockWait*>(argument);
    flock lock = WholeFileWriteLock();
    int result;
    do {
        result = ::fcntl(wait->fd, F_OFD_SETLKW, &lock);
    } while (result != 0 && errno == EINTR);
    wait->locked = result == 0;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(wait->done, &one, sizeof one);
    return nullptr;
}

int MillisecondsUntil(LockDeadline deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() <= 0 ? 0 : static_cast<int>(left.count()) + 1;
}

}  // namespace

bool LockForWriting(int fd, LockDeadline deadline) {
    flock lock = WholeFileWriteLock();
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) {
        return true;
    }
    if (errno != EAGAIN && errno != EACCES) {
        return false;
    }
    const FileDescriptor done(::eventfd(0, EFD_CLOEXEC));
    if (!done.Valid()) {
        return false;
    }
    LockWait wait{fd, done.Get(), false};
    pthread_t waiter;
    if (pthread_create(&waiter, nullptr, WaitForLock, &wait) != 0) {
        return false;
    }
    pollfd ready{done.Get(), POLLIN, 0};
    int polled;
    do {
        polled = ::poll(&ready, 1, MillisecondsUntil(deadline));
    } while (polled < 0 && errno == EINTR);
    if (polled <= 0) {
        pthread_cancel(waiter);
    }
    pthread_join(waiter, nullptr);
    // A request that was granted just as the deadline passed still holds the lock.
    return wait.locked;
}
