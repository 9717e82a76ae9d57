// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/scene_pictures.h"

#include <algorithm>
#include <numeric>

#include "system/display/desktop_composition.h"
#include "system/display/picture_folder.h"
#include "system/display/picture_names.h"

namespace {

// Composes a scene into pictures, whole or in part, and passes them to the picture folder under
// names made of the scene's digest and a role. TileSize finds the smallest piece that repeats, and
// OneTileShowsAll tells whether it fits every monitor's corner. WholeScreen and MonitorPart share
// one composed layout, while Tile composes a small scene of its own. The destructor clears out
// other scenes' files only if a picture was kept and handed over.
constexpr int kTileSize = 8;
constexpr int kLargestTile = 1024;

}  // namespace

// The scene is held by reference and must outlive this object. Its digest is taken once, so later
// changes to the scene would not reach the file names.
TScenePictures::TScenePictures(const TDesktopScene& scene)
    : scene_(scene), digest_(SceneDigest(scene)) {}

TScenePictures::~TScenePictures() {
    if (!handedOver_ || directory_.empty()) {
        return;
    }
    RemovePicturesOfOtherScenes(directory_, digest_);
}

std::optional<TScenePictures::TTileSize> TScenePictures::TileSize() const {
    const TRaster* wallpaper = scene_.Wallpaper;
    if (wallpaper == nullptr || wallpaper->Width <= 0 || wallpaper->Height <= 0) {
        return TTileSize{kTileSize, kTileSize};
    }
    if (!scene_.Description.Tiled) {
        return std::nullopt;
    }
    TTileSize size{wallpaper->Width, wallpaper->Height};
    if (scene_.Description.Pattern && !IsOpaque(*wallpaper)) {
        // With a see-through wallpaper 10 wide, the 8 wide pattern lines up again after 40 pixels.
        size = {std::lcm(size.Width, kTileSize), std::lcm(size.Height, kTileSize)};
    }
    // No gain from a tile as large as the screen.
    if (size.Width > kLargestTile || size.Height > kLargestTile ||
        size.Width >= scene_.ScreenWidth || size.Height >= scene_.ScreenHeight) {
        return std::nullopt;
    }
    return size;
}

bool TScenePictures::OneTileShowsAll() const {
    const std::optional<TTileSize> size = TileSize();
    return size && std::all_of(scene_.Monitors.begin(), scene_.Monitors.end(),
                               [&](const TMonitor& monitor) {
                                   // With an 8 x 8 tile a monitor at X 1920 fits, but one at 1366
                                   // leaves 6 and would show the tiling shifted.
                                   return monitor.X % size->Width == 0 &&
                                          monitor.Y % size->Height == 0;
                               });
}

const TRaster& TScenePictures::Composed() {
    if (!composed_) {
        composed_ = ComposeDesktop(scene_);
    }
    return *composed_;
}

std::optional<TPictureFile> TScenePictures::Tile() {
    const TTileSize size = TileSize().value_or(TTileSize{kTileSize, kTileSize});
    TDesktopScene tile;
    tile.Description = scene_.Description;
    tile.Wallpaper = scene_.Wallpaper;
    tile.ScreenWidth = size.Width;
    tile.ScreenHeight = size.Height;
    // A screen of exactly one tile, though the file name still carries the whole scene's digest.
    tile.Monitors = {{0, 0, size.Width, size.Height}};
    return Keep(ComposeDesktop(tile), "tile");
}

std::optional<TPictureFile> TScenePictures::WholeScreen() {
    return Keep(Composed(), "screen");
}

std::optional<TPictureFile> TScenePictures::MonitorPart(std::size_t monitor) {
    if (monitor >= scene_.Monitors.size()) {
        return WholeScreen();
    }
    const TRaster& whole = Composed();
    const TMonitor& place = scene_.Monitors[monitor];
    const int left = std::clamp(place.X, 0, whole.Width);
    const int top = std::clamp(place.Y, 0, whole.Height);
    // A monitor reaching past the layout is cut at its edge; one wholly outside gives an empty
    // part.
    const int right = std::clamp(place.X + place.Width, left, whole.Width);
    const int bottom = std::clamp(place.Y + place.Height, top, whole.Height);
    TRaster part(right - left, bottom - top);
    for (int y = top; y < bottom; ++y) {
        std::copy_n(whole.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * whole.Width + left,
                    part.Width,
                    part.Pixels.begin() + static_cast<std::ptrdiff_t>(y - top) * part.Width);
    }
    return Keep(part, "monitor" + std::to_string(monitor));
}

std::optional<TPictureFile> TScenePictures::Keep(const TRaster& picture, const std::string& role) {
    const std::string directory = PictureDirectory();
    std::optional<TPictureFile> file = KeepPicture(directory, PictureName(digest_, role), picture);
    // Remembered only on success, so the destructor has no folder to clear when nothing was kept.
    if (file) {
        directory_ = directory;
    }
    return file;
}
