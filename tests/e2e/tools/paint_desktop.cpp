// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the desktop from win.ini COUNT times in a row (default 1), as a program without Qt does
// on the display DISPLAY names; the end-to-end tests count the server's pixmaps around it.
//   paint_desktop [COUNT]
//   paint_desktop --compose FILE   writes the desktop that win.ini describes, composed for the
//                                  default screen of DISPLAY and its monitors, as a PNG: what a
//                                  screenshot of any desktop must equal
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "system/display/desktop_composition.h"
#include "system/display/display.h"
#include "system/display/png_encoding.h"
#include "system/display/x_connection.h"
#include "tests/support/picture_decoding.h"

namespace {

int Compose(const char* file) {
    const std::unique_ptr<TXConnection> x = TXConnection::Open();
    if (!x || x->DefaultScreen() == nullptr) {
        return 2;
    }
    const xcb_screen_t& screen = *x->DefaultScreen();
    TDesktopScene scene;
    scene.Description = ReadDesktopDescription();
    scene.ScreenWidth = screen.width_in_pixels;
    scene.ScreenHeight = screen.height_in_pixels;
    scene.Monitors = ScreenMonitors(*x, screen);
    std::optional<TRaster> wallpaper;
    if (!scene.Description.WallpaperPath.empty()) {
        wallpaper = DecodePicture(scene.Description.WallpaperPath);
    }
    scene.Wallpaper = wallpaper ? &*wallpaper : nullptr;
    const std::string png = EncodePng(ComposeDesktop(scene));
    std::ofstream out(file, std::ios::binary);
    out << png;
    return !png.empty() && out.flush() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], "--compose") == 0) {
        return Compose(argv[2]);
    }
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    StartDisplay({});
    for (int i = 0; i < count; ++i) {
        PaintDesktop();
    }
    return 0;
}
