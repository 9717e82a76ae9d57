// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "system/session/burst_coalescer.h"
#include "system/session/child_processes.h"
#include "system/session/directory_watch.h"
#include "system/session/saver_runner.h"
#include "system/session/session_settings.h"
#include "system/session/session_signals.h"

// The waiting both sessions do alike, whatever their display: for the end signals and ended
// children, for the followed files' changes gathered into bursts, and for the saver's deadlines.
class TSessionWait {
  public:
    // `readSettings` reads the settings the session starts from once the followed files are
    // watched: a change made just after that reading wakes the wait, and none is lost between the
    // two.
    TSessionWait(TSessionSignals& signals,
                 const std::function<TSessionSettings()>& readSettings = ReadSessionSettings);

    TScreenSaverRunner& Saver() { return saverRunner_; }
    const TSessionSettings& StartingSettings() const { return starting_; }

    // Waits for the display's descriptor, a signal, a change of a followed file or the next
    // deadline; returns at once when `atOnce`. -1 when the wait failed (said on standard error),
    // else whether the display's descriptor is ready.
    int Wait(int displayDescriptor, bool atOnce);

    // Takes what woke the wait. False on SIGTERM or SIGINT, after the running saver was ended.
    // Otherwise each ended child goes to the saver runner (`saverEnded` runs when it was the
    // running saver), a finished burst of changes to `follow`, and the saver's due steps run.
    bool TakeWake(const std::function<void()>& saverEnded, const std::function<void()>& follow);

  private:
    int Timeout() const;

    TSessionSignals& signals_;
    TChildProcesses children_;
    TScreenSaverRunner saverRunner_;
    TBurstCoalescer changes_;
    TDirectoryWatch watch_;
    TSessionSettings starting_;  // after the watch: read once it is armed
    bool signalled_ = false;
    bool filesChanged_ = false;
};
