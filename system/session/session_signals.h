// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// SIGTERM, SIGINT and SIGCHLD as readable events of one descriptor, so that the session's one
// loop handles them between its other work and never inside it.
class TSessionSignals {
  public:
    enum class Kind { kNone, kEnd, kChildEnded };

    TSessionSignals();
    ~TSessionSignals();
    TSessionSignals(const TSessionSignals&) = delete;
    TSessionSignals& operator=(const TSessionSignals&) = delete;

    int Descriptor() const { return descriptor_; }
    // The next signal that came; kNone when none is waiting.
    Kind Take();

  private:
    int descriptor_ = -1;
};
