#include "system/session_store.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <string_view>

#include "platform/files/atomic_replace.h"
#include "platform/files/directory_lock.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/whole_file.h"

namespace {

// The store is a few lines "name=value". Anything larger than this is no store of ours.
constexpr std::size_t kMaxStoreSize = 64 * 1024;
constexpr const char* kStoreDirectoryName = "backdrop";
constexpr const char* kStoreFileName = "system-parameters";
constexpr const char* kWallpaperFileName = "wallpaper-file";
constexpr const char* kWallpaperTiledName = "wallpaper-tiled";

constexpr const char* kParameterNames[kSystemParameterCount] = {
    "border",           "icon-spacing",    "screen-save-timeout",
    "grid-granularity", "icon-title-wrap", "fast-task-switch",
};

// The store's directory, or nothing when the values live in memory. The base directory rules
// say to ignore a relative $XDG_RUNTIME_DIR.
std::optional<std::string> StoreDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') {
        return std::nullopt;
    }
    return std::string(runtime) + "/" + kStoreDirectoryName;
}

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

// Lines that are not ours, or hold a value out of range, are passed over.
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

// The store file's bytes; empty when it is missing, not a regular file, unreadable or too large.
// Not following a link keeps a planted link from redirecting the reader.
std::string ReadStoreFile(int directoryFd) {
    std::string bytes;
    const ReadOptions options{.followLinks = false, .maxSize = kMaxStoreSize};
    if (ReadWholeFile(directoryFd, kStoreFileName, bytes, options) != ReadOutcome::kRead) {
        return {};
    }
    return bytes;
}

// Without a runtime directory the values are this process's own.
std::mutex memoryMutex;
TSessionValues memoryValues;

}  // namespace

TSessionValues ReadSessionValues() {
    const std::optional<std::string> directory = StoreDirectory();
    if (!directory) {
        const std::lock_guard lock(memoryMutex);
        return memoryValues;
    }
    FileDescriptor directoryFd(::open(directory->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directoryFd.Valid()) {
        return {};
    }
    return ParseStore(ReadStoreFile(directoryFd.Get()));
}

bool UpdateSessionValues(const std::function<void(TSessionValues&)>& change) {
    const std::optional<std::string> directory = StoreDirectory();
    if (!directory) {
        const std::lock_guard lock(memoryMutex);
        change(memoryValues);
        return true;
    }
    if (::mkdir(directory->c_str(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    const DirectoryLock lock(directory->c_str());
    if (!lock.Locked()) {
        return false;
    }
    TSessionValues values = ParseStore(ReadStoreFile(lock.Descriptor()));
    change(values);
    // No flush to disk: the store lives for one login session, in a directory that is
    // memory-backed.
    ReplaceOptions options;
    options.creationMode = 0600;
    options.removeLeftovers = true;
    return ReplaceAtomically(lock.Descriptor(), kStoreFileName, FormatStore(values), options);
}
