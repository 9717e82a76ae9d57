#include "system/display/desktop_description.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/strings/exceptions.h"
#include "profile/profile.h"
#include "profile/profile_directory.h"
#include "profile/profile_names.h"

namespace {

constexpr const char* kColorsSection = "colors";
constexpr const char* kBackgroundKey = "Background";

// One decimal number 0..255 from the front of `text`, blanks before it skipped.
bool ReadComponent(std::string_view& text, int& component) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, component);
    if (error != std::errc() || next == text.data() || component < 0 || component > 255) {
        return false;
    }
    text.remove_prefix(static_cast<std::size_t>(next - text.data()));
    return true;
}

}  // namespace

TColor ParseBackgroundColor(std::string_view text) {
    int red = 0;
    int green = 0;
    int blue = 0;
    if (!ReadComponent(text, red) || text.empty() || !ReadComponent(text, green) ||
        text.empty() || !ReadComponent(text, blue)) {
        return kDefaultBackground;
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    if (!text.empty()) {
        return kDefaultBackground;
    }
    return static_cast<TColor>(blue << 16 | green << 8 | red);
}

std::optional<TPatternGrid> ParsePattern(const std::string& value) {
    if (value == kNoneMarker) {
        return std::nullopt;
    }
    TPatternGrid grid{};
    try {
        for (int c = 0; c < 8; ++c) {
            for (int r = 0; r < 8; ++r) {
                grid[GridIndex(c, r)] = static_cast<std::uint8_t>(PatternCellIsSet(value, c, r));
            }
        }
    } catch (const Exception&) {
        return std::nullopt;
    }
    return grid;
}

// As the wallpaper list finds its files: a name from the current directory, and a name
// that is not there is looked for in the profile directory too.
std::string FindWallpaper(const std::string& value) {
    if (value.empty() || value == kNoneMarker) {
        return {};
    }
    const auto isPicture = [](const std::filesystem::path& path) {
        std::error_code error;
        return std::filesystem::is_regular_file(path, error);
    };
    const std::filesystem::path name(value);
    if (isPicture(name)) {
        return name.string();
    }
    if (name.is_relative()) {
        const std::filesystem::path inProfile = ProfileDirectory() / name;
        if (isPicture(inProfile)) {
            return inProfile.string();
        }
    }
    return {};
}

TDesktopDescription ReadDesktopDescription() {
    const auto winIni = OpenProfile(kWinIni);
    TDesktopDescription description;
    description.Background =
        ParseBackgroundColor(ReadProfileText(*winIni, kColorsSection, kBackgroundKey, ""));
    description.Pattern =
        ParsePattern(ReadProfileText(*winIni, kDesktopSection, kPatternKey, kNoneMarker));
    description.WallpaperName = ReadProfileText(*winIni, kDesktopSection, kWallpaperKey, kNoneMarker);
    description.WallpaperPath = FindWallpaper(description.WallpaperName);
    description.Tiled = ReadProfileInteger(*winIni, kDesktopSection, kTileWallPaperKey, 0) >= 1;
    return description;
}
