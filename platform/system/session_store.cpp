#include "platform/system/session_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <string_view>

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

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

  private:
    int fd_;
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
// Opening without blocking and without following a link keeps a FIFO or a planted link from
// hanging or redirecting the reader.
std::string ReadStoreFile(int directoryFd) {
    FileDescriptor file(
        ::openat(directoryFd, kStoreFileName, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!file.Valid() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    std::string bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return {};
        }
        if (count == 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > kMaxStoreSize) {
            return {};
        }
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Writes a new file beside the store and renames it over, so a reader always sees a whole store.
// No flush to disk: the store lives for one login session, in a directory that is memory-backed.
bool ReplaceStoreFile(int directoryFd, std::string_view bytes) {
    const std::string stem =
        std::string(".") + kStoreFileName + ".new-" + std::to_string(::getpid());
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = stem + "-" + std::to_string(attempt);
        fd =
            ::openat(directoryFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed ||
        ::renameat(directoryFd, temporary.c_str(), directoryFd, kStoreFileName) != 0) {
        ::unlinkat(directoryFd, temporary.c_str(), 0);
        return false;
    }
    return true;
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
    // The lock is on the directory, not on the file, because the file is replaced by a rename.
    FileDescriptor directoryFd(::open(directory->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directoryFd.Valid()) {
        return false;
    }
    int locked;
    do {
        locked = ::flock(directoryFd.Get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        return false;
    }
    TSessionValues values = ParseStore(ReadStoreFile(directoryFd.Get()));
    change(values);
    return ReplaceStoreFile(directoryFd.Get(), FormatStore(values));
}
