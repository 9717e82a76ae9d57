// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/session_signals.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace {

sigset_t SessionSignalSet() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGCHLD);
    return signals;
}

}  // namespace

TSessionSignals::TSessionSignals() {
    const sigset_t signals = SessionSignalSet();
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    descriptor_ = signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
    if (descriptor_ < 0) {
        throw std::runtime_error("cannot receive signals");
    }
}

// The signals stay blocked: the program is ending, and a second SIGTERM (a time limit sends one
// to the program and one to its group) must not kill it on its way out.
TSessionSignals::~TSessionSignals() {
    close(descriptor_);
}

TSessionSignals::Kind TSessionSignals::Take() {
    signalfd_siginfo info;
    ssize_t got;
    do {
        got = read(descriptor_, &info, sizeof info);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof info)) {
        return Kind::kNone;
    }
    return info.ssi_signo == SIGCHLD ? Kind::kChildEnded : Kind::kEnd;
}
