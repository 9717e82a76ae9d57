// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/x_root_delivery.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "system/display/desktop_composition.h"
#include "system/display/display_report.h"
#include "system/display/x_pixmap_owner.h"

namespace {

constexpr const char* kSetRootPixmapProperty = "ESETROOT_PMAP_ID";

struct TRootAtoms {
    xcb_atom_t RootPixmap = XCB_ATOM_NONE;
    xcb_atom_t SetRootPixmap = XCB_ATOM_NONE;
    xcb_atom_t OurPainting = XCB_ATOM_NONE;
};

// How the server stores a pixel of the root's depth in an image.
struct TPixelFormat {
    std::uint8_t Depth = 0;
    int BitsPerPixel = 0;
    int ScanlinePad = 0;
    std::uint32_t RedMask = 0;
    std::uint32_t GreenMask = 0;
    std::uint32_t BlueMask = 0;
    bool MostSignificantFirst = false;
};

std::optional<TPixelFormat> RootPixelFormat(const xcb_setup_t& setup, const xcb_screen_t& screen) {
    TPixelFormat format;
    format.Depth = screen.root_depth;
    format.MostSignificantFirst = setup.image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    for (auto it = xcb_setup_pixmap_formats_iterator(&setup); it.rem > 0; xcb_format_next(&it)) {
        if (it.data->depth == screen.root_depth) {
            format.BitsPerPixel = it.data->bits_per_pixel;
            format.ScanlinePad = it.data->scanline_pad;
        }
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen); depths.rem > 0;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen.root_visual) {
                format.RedMask = visuals.data->red_mask;
                format.GreenMask = visuals.data->green_mask;
                format.BlueMask = visuals.data->blue_mask;
            }
        }
    }
    const bool trueColour = format.RedMask != 0 && format.GreenMask != 0 && format.BlueMask != 0;
    if (!trueColour || (format.BitsPerPixel != 32 && format.BitsPerPixel != 16) ||
        format.ScanlinePad % 8 != 0) {
        return std::nullopt;
    }
    return format;
}

// An 8-bit channel scaled into the bits of `mask`.
std::uint32_t IntoMask(std::uint32_t channel, std::uint32_t mask) {
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    return ((channel * maximum + 127) / 255) << shift & mask;
}

std::uint32_t ServerPixel(std::uint32_t rgb, const TPixelFormat& format) {
    return IntoMask(rgb >> 16 & 0xFF, format.RedMask) |
           IntoMask(rgb >> 8 & 0xFF, format.GreenMask) | IntoMask(rgb & 0xFF, format.BlueMask);
}

// True when the server takes a raster's rows as they are: 32 bits, 8 a channel, host order.
bool TakesRasterRows(const TPixelFormat& format) {
    return format.BitsPerPixel == 32 && format.RedMask == 0xFF0000 && format.GreenMask == 0xFF00 &&
           format.BlueMask == 0xFF &&
           format.MostSignificantFirst == (std::endian::native == std::endian::big);
}

// Rows `first` to `first + count` of the picture as image bytes in the server's layout.
std::vector<std::uint8_t> ImageRows(const TRaster& picture, int first, int count,
                                    const TPixelFormat& format, std::size_t stride) {
    std::vector<std::uint8_t> bytes(stride * static_cast<std::size_t>(count));
    const int bytesPerPixel = format.BitsPerPixel / 8;
    for (int row = 0; row < count; ++row) {
        const std::uint32_t* source =
            picture.Pixels.data() + static_cast<std::size_t>(first + row) * picture.Width;
        std::uint8_t* target = bytes.data() + static_cast<std::size_t>(row) * stride;
        for (int x = 0; x < picture.Width; ++x, target += bytesPerPixel) {
            const std::uint32_t pixel = ServerPixel(source[x], format);
            for (int b = 0; b < bytesPerPixel; ++b) {
                const int shift = format.MostSignificantFirst ? (bytesPerPixel - 1 - b) * 8 : b * 8;
                target[b] = static_cast<std::uint8_t>(pixel >> shift);
            }
        }
    }
    return bytes;
}

// The picture into the pixmap, in strips that fit the server's request size.
void PutPicture(xcb_connection_t* connection, xcb_pixmap_t pixmap, xcb_gcontext_t gc,
                const TRaster& picture, const TPixelFormat& format) {
    const std::size_t padBytes = static_cast<std::size_t>(format.ScanlinePad / 8);
    std::size_t stride = static_cast<std::size_t>(picture.Width) * (format.BitsPerPixel / 8);
    stride = (stride + padBytes - 1) / padBytes * padBytes;
    const std::size_t maximumBytes =
        static_cast<std::size_t>(xcb_get_maximum_request_length(connection)) * 4 - 64;
    const int rowsPerRequest =
        static_cast<int>(std::clamp<std::size_t>(maximumBytes / stride, 1, 65535));
    // 32-bit rows need no padding, so the raster's own rows go out without a copy.
    const bool asIs = TakesRasterRows(format);
    for (int first = 0; first < picture.Height; first += rowsPerRequest) {
        const int count = std::min(rowsPerRequest, picture.Height - first);
        std::vector<std::uint8_t> converted;
        const std::uint8_t* bytes = nullptr;
        if (asIs) {
            bytes = reinterpret_cast<const std::uint8_t*>(
                picture.Pixels.data() +
                static_cast<std::size_t>(first) * static_cast<std::size_t>(picture.Width));
        } else {
            converted = ImageRows(picture, first, count, format, stride);
            bytes = converted.data();
        }
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc,
                      static_cast<std::uint16_t>(picture.Width), static_cast<std::uint16_t>(count),
                      0, static_cast<std::int16_t>(first), 0, format.Depth,
                      static_cast<std::uint32_t>(stride * static_cast<std::size_t>(count)), bytes);
    }
}

// Ends the client that made `pixmap` when it has left the server, which frees the pixmap.
void FreeIfOwnerGone(const TXConnection& x, xcb_pixmap_t pixmap, bool ourPainting) {
    // A pixmap already gone (one client may have left pixmaps on several screens) is not
    // followed to a client that may now hold its number's range.
    xcb_connection_t* connection = x.Get();
    xcb_generic_error_t* gone = nullptr;
    const TReply<xcb_get_geometry_reply_t> exists(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, pixmap), &gone));
    std::free(gone);
    if (exists && PixmapOwnerGone(x, pixmap, ourPainting)) {
        const TReply<xcb_generic_error_t> ignored(
            xcb_request_check(connection, xcb_kill_client_checked(connection, pixmap)));
    }
}

// The pixmap a previous setter left, and with it the whole client that kept it, is freed when both
// properties still name it (only then is it known to be a root setter's own) and that client has
// left the server. A desktop program that shows its own pixmap through both is still connected:
// ending it would end the program, so its pixmap stays its own to free. Our own last painting is
// freed even when such a program has shown its pixmap over it since.
void FreePreviousPixmaps(const TXConnection& x, xcb_window_t root, const TRootAtoms& atoms) {
    const std::optional<xcb_pixmap_t> shown = PixmapProperty(x, root, atoms.RootPixmap);
    const std::optional<xcb_pixmap_t> set = PixmapProperty(x, root, atoms.SetRootPixmap);
    const std::optional<xcb_pixmap_t> ours = PixmapProperty(x, root, atoms.OurPainting);
    if (shown && set && *shown == *set && *shown != XCB_NONE) {
        FreeIfOwnerGone(x, *shown, shown == ours);
    }
    if (ours && *ours != XCB_NONE && ours != shown) {
        FreeIfOwnerGone(x, *ours, true);
    }
}

TDesktopScene SceneOfScreen(const TDesktopScene& scene, const TXConnection& x,
                            const xcb_screen_t& screen) {
    TDesktopScene onScreen = scene;
    onScreen.ScreenWidth = screen.width_in_pixels;
    onScreen.ScreenHeight = screen.height_in_pixels;
    onScreen.Monitors = ScreenMonitors(x, screen);
    return onScreen;
}

// One screen's root gets a new background pixmap; false when the screen's pixels cannot be
// written (reported).
bool PaintRoot(const TXConnection& x, xcb_screen_t& screen, const TDesktopScene& scene,
               const TRootAtoms& atoms) {
    xcb_connection_t* connection = x.Get();
    const std::optional<TPixelFormat> format = RootPixelFormat(*xcb_get_setup(connection), screen);
    if (!format) {
        ReportDisplayProblem("the X screen's pixel format (depth " +
                             std::to_string(screen.root_depth) + ") is not supported");
        return false;
    }
    const TRaster picture = ComposeDesktop(SceneOfScreen(scene, x, screen));
    const xcb_pixmap_t pixmap = xcb_generate_id(connection);
    const TReply<xcb_generic_error_t> refused(xcb_request_check(
        connection, xcb_create_pixmap_checked(connection, format->Depth, pixmap, screen.root,
                                              static_cast<std::uint16_t>(picture.Width),
                                              static_cast<std::uint16_t>(picture.Height))));
    if (refused) {
        ReportDisplayProblem("the X server refused a pixmap for the desktop: " +
                             XErrorText(*refused));
        return false;
    }
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    PutPicture(connection, pixmap, gc, picture, *format);
    xcb_free_gc(connection, gc);

    FreePreviousPixmaps(x, screen.root, atoms);
    const std::uint32_t background[] = {pixmap};
    xcb_change_window_attributes(connection, screen.root, XCB_CW_BACK_PIXMAP, background);
    xcb_clear_area(connection, 0, screen.root, 0, 0, 0, 0);
    for (const xcb_atom_t property : {atoms.RootPixmap, atoms.SetRootPixmap, atoms.OurPainting}) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, screen.root, property,
                            XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    }
    return true;
}

}  // namespace

std::optional<xcb_pixmap_t> PixmapProperty(const TXConnection& x, xcb_window_t root,
                                           xcb_atom_t property) {
    xcb_connection_t* connection = x.Get();
    const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, property, XCB_ATOM_PIXMAP, 0, 1),
        nullptr));
    if (!reply || reply->type != XCB_ATOM_PIXMAP || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    xcb_pixmap_t pixmap = 0;
    std::memcpy(&pixmap, xcb_get_property_value(reply.get()), sizeof pixmap);
    return pixmap;
}

// Each painting is a client of its own whose resources the server keeps after it leaves, so the
// pixmap outlives the program; the next painting, ours or another setter's, frees that client.
// A painting ends its connection at once, so its pixmap's owner is always gone by the next one.
void TXRootDelivery::ShowDesktop(const TDesktopScene& scene) {
    const std::unique_ptr<TXConnection> painter = TXConnection::Open();
    if (!painter) {
        return;
    }
    xcb_connection_t* connection = painter->Get();
    const TRootAtoms atoms{painter->Atom(kRootPixmapProperty),
                           painter->Atom(kSetRootPixmapProperty),
                           painter->Atom(kOurPaintingProperty)};
    if (atoms.RootPixmap == XCB_ATOM_NONE || atoms.SetRootPixmap == XCB_ATOM_NONE ||
        atoms.OurPainting == XCB_ATOM_NONE) {
        painter->Usable();
        return;
    }
    bool painted = false;
    for (xcb_screen_t* screen : painter->Screens()) {
        painted = PaintRoot(*painter, *screen, scene, atoms) || painted;
    }
    if (painted) {
        xcb_set_close_down_mode(connection, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
    }
    if (!painter->Sync()) {
        painter->Usable();
        return;
    }
    ReportXErrors(*painter);
}

void TXRootDelivery::SetScreenSaverTimeout(int seconds) {
    if (!x_ || !x_->Usable()) {
        return;
    }
    xcb_connection_t* connection = x_->Get();
    const TReply<xcb_get_screen_saver_reply_t> current(
        xcb_get_screen_saver_reply(connection, xcb_get_screen_saver(connection), nullptr));
    if (!current) {
        x_->Usable();
        return;
    }
    // The server keeps a timeout of at most 32767 seconds; the other settings stay as they are.
    const auto timeout = static_cast<std::int16_t>(std::clamp(seconds, 0, 32767));
    const TReply<xcb_generic_error_t> error(xcb_request_check(
        connection, xcb_set_screen_saver_checked(
                        connection, timeout, static_cast<std::int16_t>(current->interval),
                        current->prefer_blanking, current->allow_exposures)));
    if (error) {
        ReportDisplayProblem("the X server refused the screen-saver timeout: " +
                             XErrorText(*error));
    }
}
