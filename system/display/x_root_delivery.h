// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

#include "system/display/desktop_delivery.h"
#include "system/display/x_connection.h"

// The root's property that names the pixmap the desktop shows, which desktop programs that draw
// the desktop themselves set too.
inline constexpr const char* kRootPixmapProperty = "_XROOTPMAP_ID";
// Names the pixmap our last painting left, so that the next one knows its owner is gone.
inline constexpr const char* kOurPaintingProperty = "_BACKDROP_PMAP_ID";

// The pixmap a property of `root` names; nothing when it names none.
std::optional<xcb_pixmap_t> PixmapProperty(const TXConnection& x, xcb_window_t root,
                                           xcb_atom_t property);

// The X server itself: the desktop picture as every root window's background, left the way
// established root setters leave it, and the server's screen-saver timeout.
class TXRootDelivery : public TDesktopDelivery {
  public:
    // `x` stays open for the program's life; each painting opens a connection of its own.
    explicit TXRootDelivery(std::shared_ptr<TXConnection> x) : x_(std::move(x)) {}
    std::string Name() const override { return "x11"; }
    void ShowDesktop(const TDesktopScene& scene) override;
    void SetScreenSaverTimeout(int seconds) override;

  private:
    std::shared_ptr<TXConnection> x_;
};
