/*
 * Opens a directory and waits, with no time limit, for its exclusive flock, retrying after
 * signals; any failure leaves Locked() false.
 */
#include "platform/files/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

DirectoryLock::DirectoryLock(const char* directory)
    : directory_(::open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!directory_.Valid()) {
        return;
    }
    int result;
    do {
        result = ::flock(directory_.Get(), LOCK_EX);
    } while (result != 0 && errno == EINTR);
    locked_ = result == 0;
}
