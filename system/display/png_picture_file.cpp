// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/png_picture_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <vector>

#include "platform/files/base_directories.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/replacement_file.h"
#include "system/display/desktop_composition.h"
#include "system/display/display_report.h"

namespace {

// Turns a desktop scene into PNG files whose names carry a digest of what the scene is made of.
// The requests for a tile, the whole screen or one monitor's part all end in Keep, which finds a
// file of that name or encodes and commits a new one. The digest, fixed at construction, ties the
// steps together: it names the files, lets a later run use them again and tells the destructor
// which files belong to other scenes. That removal takes place only after a Keep that succeeded
// and a mark that the files were handed over.
constexpr int kTileSize = 8;
constexpr int kLargestTile = 1024;
constexpr const char* kPrefix = "desktop-";
constexpr const char* kSuffix = ".png";

// A running 64-bit hash: each byte is xored in and the result multiplied, wrapping at 64 bits, so
// the order of the bytes and of the Add calls matters. Changing either constant renames every
// picture, and the files already kept would no longer be found.
class TDigest {
  public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ bytes[i]) * 0x100000001B3ULL;
        }
    }
    // Widened to eight bytes whatever the argument's type, so a flag and a pixel count take the
    // same room in the hash.
    void AddInt(std::int64_t number) { Add(&number, sizeof number); }
    std::uint64_t Value() const { return value_; }

  private:
    std::uint64_t value_ = 0xCBF29CE484222325ULL;
};

// Zero-padded to 16 lowercase digits, 17 characters with the terminator: 0xab becomes
// 00000000000000ab. IsPictureName and RemoveOtherScenes count on that width.
std::string DigestText(std::uint64_t digest) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

// Names this program writes: "desktop-<digest>-<role>.png", nothing else is ever removed.
bool IsPictureName(const std::string& name) {
    const std::size_t prefix = std::strlen(kPrefix);
    const std::size_t suffix = std::strlen(kSuffix);
    // At least 8 + 16 + 1 + 1 + 4 = 30 characters, so the fixed offsets below stay inside the name
    // and the role has at least one character.
    if (name.size() < prefix + 16 + 1 + 1 + suffix || name.compare(0, prefix, kPrefix) != 0 ||
        name.compare(name.size() - suffix, suffix, kSuffix) != 0) {
        return false;
    }
    for (std::size_t i = prefix; i < prefix + 16; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) ||
            std::isupper(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    if (name[prefix + 16] != '-') {
        return false;
    }
    // The role runs from offset 25 up to the suffix, as in tile, screen or monitor0. A new role
    // with a dash in it would be written by Keep but not recognised here for removal.
    for (std::size_t i = prefix + 17; i < name.size() - suffix; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

// Creates each missing directory of an absolute path; true when the path is a directory.
bool MakeDirectories(const std::string& path) {
    // Searching from 1 skips the root slash: /a/b gives /a and then, with no slash left, the whole
    // path. A plain file in the way also yields EEXIST, hence the stat at the end.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Removes this program's pictures that do not carry `keep` as their digest.
void RemoveOtherScenes(int directory, const std::string& keep) {
    // A descriptor of its own, because fdopendir takes it over and closedir closes it; the
    // caller's stays open for the unlinking.
    const int listing = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    DIR* entries = fdopendir(listing);
    if (!entries) {
        close(listing);
        return;
    }
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (IsPictureName(name) && name.compare(std::strlen(kPrefix), 16, keep) != 0) {
            stale.push_back(name);
        }
    }
    closedir(entries);
    // Removal waits until the listing is closed, so the directory does not change under readdir.
    // Links and folders with a matching name are left alone, and a file that cannot be removed
    // simply stays.
    for (const std::string& name : stale) {
        struct stat status {};
        if (fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            unlinkat(directory, name.c_str(), 0);
        }
    }
}

}  // namespace

// Empty when there is no data home, which Keep treats as a failure.
std::string PictureDirectory() {
    const std::filesystem::path data = DataHome();
    return data.empty() ? std::string() : data.string() + "/backdrop";
}

std::string HexColor(std::uint32_t pixel) {
    char text[8];
    // The mask drops the top byte: 0xFF00807F gives #00807f, which with its terminator fills the 8
    // characters.
    std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(pixel & 0xFFFFFF));
    return text;
}

// Keep goes by the file name alone, so a new scene field that alters the picture has to be added
// here; otherwise an older file would be taken for the new scene.
std::uint64_t SceneDigest(const TDesktopScene& scene) {
    TDigest digest;
    const TDesktopDescription& description = scene.Description;
    digest.AddInt(description.Background);
    digest.AddInt(description.Pattern.has_value());
    if (description.Pattern) {
        digest.Add(description.Pattern->data(), description.Pattern->size());
    }
    digest.AddInt(description.Tiled);
    digest.AddInt(scene.ScreenWidth);
    digest.AddInt(scene.ScreenHeight);
    for (const TMonitor& monitor : scene.Monitors) {
        const int place[] = {monitor.X, monitor.Y, monitor.Width, monitor.Height};
        digest.Add(place, sizeof place);
    }
    if (scene.Wallpaper) {
        // The pixels, not the name: the same file name may hold a new picture.
        digest.AddInt(scene.Wallpaper->Width);
        // The size goes in with the pixels: a 2 x 3 and a 3 x 2 wallpaper can hold the same run of
        // pixels.
        digest.AddInt(scene.Wallpaper->Height);
        digest.Add(scene.Wallpaper->Pixels.data(),
                   scene.Wallpaper->Pixels.size() * sizeof(std::uint32_t));
    }
    return digest.Value();
}

TScenePictures::TScenePictures(const TDesktopScene& scene)
    : scene_(scene), digest_(SceneDigest(scene)) {}

TScenePictures::~TScenePictures() {
    if (!handedOver_ || directory_.empty()) {
        return;
    }
    const FileDescriptor folder(open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid()) {
        RemoveOtherScenes(folder.Get(), DigestText(digest_));
    }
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
        // The pattern shows through, so both must repeat in the tile: a 12 x 20 wallpaper over the
        // 8 x 8 pattern needs 24 x 40. An opaque one hides the pattern and keeps its own size.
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
    // The fallback only matters when TileSize finds no tile; callers ask OneTileShowsAll first.
    const TTileSize size = TileSize().value_or(TTileSize{kTileSize, kTileSize});
    TDesktopScene tile;
    tile.Description = scene_.Description;
    tile.Wallpaper = scene_.Wallpaper;
    tile.ScreenWidth = size.Width;
    tile.ScreenHeight = size.Height;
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
    // Clamping from left, not 0, keeps the width from going negative: on a 1920 wide screen, X
    // 1600 with width 640 gives 1600 to 1920, a part 320 wide.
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
    if (directory.empty() || !MakeDirectories(directory)) {
        ReportDisplayProblem("cannot make the folder for the desktop pictures " + directory);
        return std::nullopt;
    }
    const FileDescriptor folder(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) {
        ReportDisplayProblem("cannot open the folder for the desktop pictures " + directory);
        return std::nullopt;
    }
    // A write killed or cut short by a power loss left its temporary file: it goes now.
    RemoveTemporaryFilesOfEndedWriters(folder.Get());
    const std::string digest = DigestText(digest_);
    const std::string name = kPrefix + digest + "-" + role + kSuffix;
    struct stat status {};
    // A file of this name holds this very picture: it was written whole, under a rename.
    if (fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode)) {
        // Composing has already happened by now; a file found under this name saves the encoding
        // and the flush to disk.
        const std::string bytes = EncodePng(picture);
        ReplacementFile file(folder.Get(), name, 0644, false);
        CommitOptions options;
        options.flushToDisk = true;
        // EncodePng answers with no bytes for a raster that is empty or too large, so that case
        // must not reach the commit.
        if (bytes.empty() || !file.Append(bytes) || file.Commit(options) != CommitOutcome::kDone) {
            ReportDisplayProblem("cannot write the desktop picture " + directory + "/" + name);
            return std::nullopt;
        }
    }
    directory_ = directory;
    TPictureFile file;
    file.Path = directory + "/" + name;
    // The URI stays empty if GLib cannot convert the path, while Path is still filled in. The
    // string belongs to the caller, hence g_free.
    if (gchar* uri = g_filename_to_uri(file.Path.c_str(), nullptr, nullptr)) {
        file.Uri = uri;
        g_free(uri);
    }
    return file;
}
