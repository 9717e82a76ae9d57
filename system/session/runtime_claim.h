// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// A claim of one thing for the login session, held as a lock on a file in XDG_RUNTIME_DIR for as
// long as this object lives (the lock goes with the process however it ends).
class TRuntimeClaim {
  public:
    enum class Outcome { kClaimed, kHeldByOther, kUnavailable };

    explicit TRuntimeClaim(const std::string& name);
    ~TRuntimeClaim();
    TRuntimeClaim(const TRuntimeClaim&) = delete;
    TRuntimeClaim& operator=(const TRuntimeClaim&) = delete;

    Outcome Result() const { return outcome_; }

  private:
    int descriptor_ = -1;
    Outcome outcome_ = Outcome::kUnavailable;
};
