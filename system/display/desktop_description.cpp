// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/desktop_description.h"

#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/files/find_in_any_case.h"
#include "platform/strings/exceptions.h"
#include "profile/profile.h"
#include "profile/profile_directory.h"
#include "profile/profile_names.h"

namespace {

// One decimal number 0..255 from the front of `text`, blanks before it skipped.
bool ReadComponent(std::string_view& text, int& component) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    // from_chars needs no terminating null, which a view may lack, and reports overflow as an
    // error. It accepts a minus sign, hence the check for negative values.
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
    // Only blanks may separate the numbers: in "10,20,30" the second read stops at the comma, and
    // the default colour is returned.
    if (!ReadComponent(text, red) || text.empty() || !ReadComponent(text, green) || text.empty() ||
        !ReadComponent(text, blue)) {
        return kDefaultBackground;
    }
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // Trailing blanks are allowed, but anything else after the third number rejects the whole
    // value.
    if (!text.empty()) {
        return kDefaultBackground;
    }
    // Red goes in the lowest byte: "0 128 255" becomes 0x00FF8000.
    return static_cast<TColor>(blue << 16 | green << 8 | red);
}

std::optional<TPatternGrid> ParsePattern(const std::string& value) {
    if (value == kNoneMarker) {
        return std::nullopt;
    }
    TPatternGrid grid{};
    // One cell that cannot be decoded discards the whole grid, so a partly filled pattern is never
    // returned.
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

bool IsPicture(const std::filesystem::path& path) {
    std::error_code error;
    // The overload with an error code makes a path that cannot be examined count as no picture,
    // where the other would throw.
    return std::filesystem::is_regular_file(path, error);
}

// As the wallpaper list finds its files: a name from the current directory, and one that is not
// there in the profile directory too. A name as a 16-bit system wrote it ("C:\WINDOWS\TILES.BMP",
// "tiles.bmp" for TILES.BMP) is then looked for by its last part, without regard to case.
std::string FindWallpaper(const std::string& value) {
    if (value.empty() || value == kNoneMarker) {
        return {};
    }
    const std::filesystem::path name(value);
    if (IsPicture(name)) {
        return name.string();
    }
    const std::filesystem::path profile = ProfileDirectory();
    // Joining a directory with an absolute path yields the absolute path again, so only relative
    // names are worth trying here.
    if (name.is_relative() && IsPicture(profile / name)) {
        return (profile / name).string();
    }
    // Both slashes and the colon count as separators on every platform, so "C:TILES.BMP" also
    // gives "TILES.BMP". A value that ends in a separator has no last part and names no picture.
    const std::size_t lastSeparator = value.find_last_of("\\/:");
    const std::string_view bare =
        std::string_view(value).substr(lastSeparator == std::string::npos ? 0 : lastSeparator + 1);
    if (bare.empty()) {
        return {};
    }
    for (const std::filesystem::path& directory : {std::filesystem::path("."), profile}) {
        if (const std::filesystem::path found = FindInAnyCase(directory, bare, IsPicture);
            !found.empty()) {
            // A find in the current directory is returned as its bare file name, without the
            // leading "./"; the profile directory's find keeps its directory.
            return directory == "." ? found.filename().string() : found.string();
        }
    }
    return {};
}

namespace {

TColor BackgroundOf(const TIniFile& winIni) {
    return ParseBackgroundColor(ReadProfileText(winIni, kColorsSection, kBackgroundKey, ""));
}

}  // namespace

TColor ReadDesktopColor() {
    return BackgroundOf(*OpenProfile(kWinIni));
}

// DescribeDesktop takes the texts by position, so a changed order or number of keys has to be
// matched there and in its span of four. The empty default for the background parses to the
// default colour.
const std::array<TProfileKey, 4> kDesktopDescriptionKeys = {{
    {kColorsSection, kBackgroundKey, ""},
    {kDesktopSection, kPatternKey, kNoneMarker},
    {kDesktopSection, kWallpaperKey, kNoneMarker},
    {kDesktopSection, kTileWallPaperKey, ""},
}};

TDesktopDescription DescribeDesktop(std::span<const std::string, 4> texts) {
    TDesktopDescription description;
    description.Background = ParseBackgroundColor(texts[0]);
    description.Pattern = ParsePattern(texts[1]);
    description.WallpaperName = texts[2];
    description.WallpaperPath = FindWallpaper(description.WallpaperName);
    description.Tiled = ProfileInteger(texts[3], 0) >= 1;
    return description;
}

TDesktopDescription ReadDesktopDescription() {
    const std::vector<std::string> texts =
        ReadProfileTexts(*OpenProfile(kWinIni), kDesktopDescriptionKeys);
    // A span of fixed size does not check its length, so this relies on ReadProfileTexts giving
    // one text for each of the four keys.
    return DescribeDesktop(std::span<const std::string, 4>(texts.data(), 4));
}
