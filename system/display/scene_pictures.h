// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "system/display/desktop_delivery.h"
#include "system/display/picture_folder.h"
#include "system/display/png_encoding.h"
#include "system/display/raster.h"

// The pictures of one scene for the desktops that draw their own background, as PNG files in
// PictureDirectory(), named by picture_names.h; files of other scenes go once this scene's are
// handed over, so only the current pictures stay.
class TScenePictures {
  public:
    explicit TScenePictures(const TDesktopScene& scene);
    // Once the desktop names this scene's files, the files of other scenes go.
    ~TScenePictures();
    TScenePictures(const TScenePictures&) = delete;
    TScenePictures& operator=(const TScenePictures&) = delete;

    // One tile, which the desktops tile from each monitor's corner, shows the whole screen: the
    // colour and pattern alone (8 x 8), or a tiled wallpaper (its size, or with the pattern
    // showing through it the least size both repeat in), on monitors that each begin on a whole
    // tile. A tile is a far smaller file to write than the whole screen.
    bool OneTileShowsAll() const;
    // That tile, to be tiled from each monitor's corner.
    std::optional<TPictureFile> Tile();
    // The whole layout, ScreenWidth x ScreenHeight, to be shown unscaled across all monitors.
    std::optional<TPictureFile> WholeScreen();
    // One monitor's part of the whole layout, to be shown unscaled on that monitor.
    std::optional<TPictureFile> MonitorPart(std::size_t monitor);

    const TDesktopScene& Scene() const { return scene_; }
    // The desktop now names the files kept: the older ones may go. Not called when the desktop
    // refused them, so what it names stays.
    void HandedOver() { handedOver_ = true; }

  private:
    struct TTileSize {
        int Width = 0;
        int Height = 0;
    };
    std::optional<TTileSize> TileSize() const;
    const TRaster& Composed();
    std::optional<TPictureFile> Keep(const TRaster& picture, const std::string& role);

    const TDesktopScene& scene_;
    std::uint64_t digest_;
    std::optional<TRaster> composed_;
    std::string directory_;
    bool handedOver_ = false;
};
