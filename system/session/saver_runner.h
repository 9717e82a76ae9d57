// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

// How the runner reaches processes; the session's own starts children, tests record.
class TProcessControl {
  public:
    virtual ~TProcessControl() = default;
    // The started child's process id, or -1 when it could not be started. The child leads a
    // process group of its own: what it starts belongs to it.
    virtual pid_t Start(const std::string& commandLine) = 0;
    // Signals the running child and everything of its group.
    virtual void Signal(pid_t process, int signal) = 0;
    // Asks what is left of the group of a child that has ended to end too.
    virtual void EndLeftBehind(pid_t process) = 0;
};

// Runs the screen saver while the server's saver is on: at most one at a time. A saver should end
// itself when the user comes back; one still running the grace time later counts as hung and is
// asked to end, and killed if it does not. A hung one never blocks the next idle period: that
// saver starts as soon as the old one is gone.
class TScreenSaverRunner {
  public:
    using Clock = std::chrono::steady_clock;

    TScreenSaverRunner(TProcessControl& processes, Clock::duration grace, Clock::duration killAfter)
        : processes_(processes), grace_(grace), killAfter_(killAfter) {}

    // The server's saver came on; `commandLine` is none when no saver is chosen or startable.
    void Activate(std::optional<std::string> commandLine, Clock::time_point now);
    // The user is back.
    void Deactivate(Clock::time_point now);
    // A child of this process ended (one that is not the saver is ignored). What the saver started
    // and left running is asked to end: it would go on covering the screen.
    void ChildEnded(pid_t process, Clock::time_point now);
    // Asks a running saver to end now (the session is ending).
    void EndRunningSaver();

    std::optional<Clock::time_point> Deadline() const;
    void RunDue(Clock::time_point now);

    std::optional<pid_t> RunningSaver() const { return running_; }
    bool ServerSaverOn() const { return serverSaverOn_; }

  private:
    void StartSaver(const std::string& commandLine);
    void AskToEnd(Clock::time_point now);

    TProcessControl& processes_;
    Clock::duration grace_;
    Clock::duration killAfter_;
    bool serverSaverOn_ = false;
    std::optional<pid_t> running_;
    std::optional<Clock::time_point> endAt_;   // the grace time after the user came back
    std::optional<Clock::time_point> killAt_;  // asked to end and not gone yet
    std::optional<std::string> startWhenGone_;
};
