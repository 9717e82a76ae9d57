// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/picture_names.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Turns a scene into a 64-bit digest, builds file names from it, and recognises such names again
// when old pictures are to be removed. SceneDigest feeds the scene's fields in a fixed order to
// TDigest, and PictureName puts the result between prefix and role as 16 hexadecimal digits.
// IsPictureOfOtherScene first checks the whole form of a name and then compares only its digits.
// Writing and recognising must change together, or old pictures are no longer found.
constexpr const char* kPrefix = "desktop-";
constexpr const char* kSuffix = ".png";

class TDigest {
  public:
    // Bytes go in as they lie in memory, and each is mixed in before the multiplication, so their
    // order counts. The product wraps at 64 bits.
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value_ = (value_ ^ bytes[i]) * 0x100000001B3ULL;
        }
    }
    void AddInt(std::int64_t number) { Add(&number, sizeof number); }
    std::uint64_t Value() const { return value_; }

  private:
    std::uint64_t value_ = 0xCBF29CE484222325ULL;
};

std::string DigestText(std::uint64_t digest) {
    // Sixteen digits and the closing null. Zero padding keeps the width fixed: 0x1f becomes
    // fourteen zeros and "1f".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

// Names this program writes: "desktop-<digest>-<role>.png", nothing else is ever removed.
bool IsPictureName(const std::string& name) {
    const std::size_t prefix = std::strlen(kPrefix);
    const std::size_t suffix = std::strlen(kSuffix);
    // The shortest name has 8 + 16 + 1 + 1 + 4 = 30 characters. Checking this first keeps the
    // later indexing in range.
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
    // A role has only letters and digits: "monitor0" passes, while a name made with a role such as
    // "left-half" would never be recognised.
    for (std::size_t i = prefix + 17; i < name.size() - suffix; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::uint64_t SceneDigest(const TDesktopScene& scene) {
    TDigest digest;
    const TDesktopDescription& description = scene.Description;
    digest.AddInt(description.Background);
    // Whether there is a pattern goes in on its own, ahead of its bytes.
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
        digest.AddInt(scene.Wallpaper->Height);
        digest.Add(scene.Wallpaper->Pixels.data(),
                   scene.Wallpaper->Pixels.size() * sizeof(std::uint32_t));
    }
    return digest.Value();
}

std::string PictureName(std::uint64_t digest, const std::string& role) {
    return kPrefix + DigestText(digest) + "-" + role + kSuffix;
}

bool IsPictureOfOtherScene(const std::string& name, std::uint64_t keep) {
    // The form check comes first, so 16 digits are known to follow the prefix.
    return IsPictureName(name) && name.compare(std::strlen(kPrefix), 16, DigestText(keep)) != 0;
}
