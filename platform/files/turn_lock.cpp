#include "platform/files/turn_lock.h"

#include <fcntl.h>
#include <sys/stat.h>

TurnLock::TurnLock(int directoryFd, const std::string& key, LockDeadline deadline) {
    if (directoryFd < 0) {
        return;
    }
    const std::string name = ".lock-" + key;
    lock_ = FileDescriptor(
        ::openat(directoryFd, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    struct stat status {};
    // Something else under the name (the directory is the user's own, so it is the user's doing)
    // only costs the turns; the file's own lock still holds.
    if (!lock_.Valid() || ::fstat(lock_.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return;
    }
    held_ = LockForWriting(lock_.Get(), deadline);
}
