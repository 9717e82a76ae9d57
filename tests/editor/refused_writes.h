// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>

#include <csignal>

// While it lives, every write of this process to a regular file fails, for root too: a file size
// limit of 0 refuses each byte (EFBIG) whoever the user is, where permission bits would not stop
// root. The profile writes then fail as on a full disk or a read-only directory.
class RefusedWrites {
  public:
    RefusedWrites() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = 0;
        active_ = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    ~RefusedWrites() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

    bool Active() const { return active_; }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool active_ = false;
};
