// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "system/display/x_connection.h"

// Xfce's desktop program loads each picture it is told of in the background and drops the load
// still running when the next change of the same backdrop comes; xfdesktop 4.18 then sometimes
// corrupts its heap and ends. So a change to the backdrop it shows waits until it has drawn the
// last one: it names its drawing in the root's _XROOTPMAP_ID again each time it has drawn.
class TXfceRedraws {
  public:
    // Watches when the desktop program runs (and there is an X display); otherwise Wait() returns
    // at once.
    explicit TXfceRedraws(bool desktopRuns);
    ~TXfceRedraws();
    TXfceRedraws(const TXfceRedraws&) = delete;
    TXfceRedraws& operator=(const TXfceRedraws&) = delete;

    // The workspace the window manager shows, 0 when it does not say.
    int CurrentWorkspace() const;
    // Forgets the drawings named so far: call it before the change whose drawing Wait() awaits.
    void Forget();
    // Returns once the desktop program has named a drawing of its own since Forget(), or after a
    // bound: a program that draws nothing for a change costs a moment, not the change.
    void Wait();

  private:
    bool NamesItsOwnDrawing() const;

    std::unique_ptr<TXConnection> x_;
    xcb_window_t root_ = 0;
    xcb_atom_t rootPixmap_ = 0;
    xcb_atom_t ourPainting_ = 0;
};
