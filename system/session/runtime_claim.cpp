// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/runtime_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/base_directories.h"

// Opens a lock file in the runtime directory and tries once, without waiting, for an exclusive
// lock. The outcome stays kUnavailable unless the lock is gained or refused because another holds
// it.
TRuntimeClaim::TRuntimeClaim(const std::string& name) {
    const std::filesystem::path runtime = RuntimeHome();
    // The name comes from the environment: no directory part may lead the lock elsewhere.
    if (runtime.empty() || name.empty() || name.find('/') != std::string::npos) {
        return;
    }
    const std::string path = runtime.string() + "/" + name + ".lock";
    // Close-on-exec keeps programs started later from inheriting the descriptor, which would hold
    // the lock beyond this object's life.
    descriptor_ = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor_ < 0) {
        return;
    }
    int locked = 0;
    do {
        locked = flock(descriptor_, LOCK_EX | LOCK_NB);
    } while (locked < 0 && errno == EINTR);
    if (locked == 0) {
        outcome_ = Outcome::kClaimed;
    } else if (errno == EWOULDBLOCK) {
        outcome_ = Outcome::kHeldByOther;
    }
}

TRuntimeClaim::~TRuntimeClaim() {
    if (descriptor_ >= 0) {
        close(descriptor_);
    }
}
