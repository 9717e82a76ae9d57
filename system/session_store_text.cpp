// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session_store_text.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

constexpr const char* kWallpaperFileName = "wallpaper-file";
constexpr const char* kWallpaperTiledName = "wallpaper-tiled";

constexpr const char* kParameterNames[kSystemParameterCount] = {
    "border",           "icon-spacing",    "screen-save-timeout",
    "grid-granularity", "icon-title-wrap", "fast-task-switch",
};

// The wallpaper's file name is kept on one line: "%", line breaks and NUL are escaped as %XX.
std::string EscapeText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        if (c == '%' || c == '\n' || c == '\r' || c == '\0') {
            const auto byte = static_cast<unsigned char>(c);
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0xF];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> UnescapeText(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            plain += text[i];
            continue;
        }
        unsigned value = 0;
        if (text.size() - i < 3) {
            return std::nullopt;
        }
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc() || end != text.data() + i + 3) {
            return std::nullopt;
        }
        plain += static_cast<char>(value);
        i += 2;
    }
    return plain;
}

std::optional<int> ParseInteger(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

TSessionValues ParseStore(std::string_view bytes) {
    TSessionValues values;
    std::optional<std::string> wallpaperFile;
    std::optional<int> wallpaperTiled;
    while (!bytes.empty()) {
        const std::size_t lineEnd = bytes.find('\n');
        const std::string_view line = bytes.substr(0, lineEnd);
        bytes.remove_prefix(lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        for (std::size_t p = 0; p < kSystemParameterCount; ++p) {
            if (name == kParameterNames[p]) {
                if (const auto number = ParseInteger(value, INT16_MIN, INT16_MAX)) {
                    values.Parameters[p] = static_cast<std::int16_t>(*number);
                }
            }
        }
        if (name == kWallpaperFileName) {
            wallpaperFile = UnescapeText(value);
        } else if (name == kWallpaperTiledName) {
            wallpaperTiled = ParseInteger(value, 0, 1);
        }
    }
    if (wallpaperFile && wallpaperTiled) {
        values.Wallpaper = TSessionWallpaper{*wallpaperFile, *wallpaperTiled == 1};
    }
    return values;
}

std::string FormatStore(const TSessionValues& values) {
    std::string bytes;
    for (std::size_t p = 0; p < kSystemParameterCount; ++p) {
        if (values.Parameters[p]) {
            bytes += std::string(kParameterNames[p]) + "=" + std::to_string(*values.Parameters[p]) +
                     "\n";
        }
    }
    if (values.Wallpaper) {
        bytes += std::string(kWallpaperFileName) + "=" + EscapeText(values.Wallpaper->File) + "\n";
        bytes +=
            std::string(kWallpaperTiledName) + "=" + (values.Wallpaper->Tiled ? "1" : "0") + "\n";
    }
    return bytes;
}
