#include "profile/profile_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/strings/exceptions.h"
#include "profile/profile_directory.h"

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now; false when the close reports an error (a late write failure).
    bool Close() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

  private:
    int fd_;
};

// Reads a regular file whole. Opening without blocking keeps a FIFO under the name from hanging
// the reader; anything but a regular file counts as unreadable.
enum class ReadOutcome { kRead, kMissing, kFailed };

ReadOutcome ReadWholeFile(const std::filesystem::path& path, std::string& bytes,
                          mode_t* mode = nullptr) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) {
        return errno == ENOENT ? ReadOutcome::kMissing : ReadOutcome::kFailed;
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return ReadOutcome::kFailed;
    }
    if (mode != nullptr) {
        *mode = status.st_mode & 07777;
    }
    // Read straight into the text, sized as the file is; a file that grows meanwhile is read on.
    std::size_t filled = 0;
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t count = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return ReadOutcome::kFailed;
        }
        if (count == 0) {
            bytes.resize(filled);
            return ReadOutcome::kRead;
        }
        filled += static_cast<std::size_t>(count);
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

// An exclusive lock on the profile directory, held for one edit. It is on the directory, not on
// the file, because the file is replaced by a rename: a lock on the old file would not hold the
// new one.
class DirectoryLock {
  public:
    explicit DirectoryLock(const std::filesystem::path& directory)
        : directory_(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (!directory_.Valid()) {
            return;
        }
        int result;
        do {
            result = ::flock(directory_.Get(), LOCK_EX);
        } while (result != 0 && errno == EINTR);
        locked_ = result == 0;
    }
    bool Locked() const { return locked_; }

  private:
    FileDescriptor directory_;  // the lock goes with the descriptor
    bool locked_ = false;
};

// Writes the bytes into a new file beside `target` and renames it over `target`.
bool ReplaceAtomically(const std::filesystem::path& target, std::string_view bytes,
                       std::optional<mode_t> keptMode) {
    const std::filesystem::path directory = target.parent_path();
    std::string stem(".");
    stem.append(target.filename().string()).append(".new-").append(std::to_string(::getpid()));
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = directory / (stem + "-" + std::to_string(attempt));
        // 0666 lets the umask decide the mode of a new file, as for any file the user creates.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    FileDescriptor file(fd);
    if (!file.Valid()) {
        return false;
    }
    const bool written = (!keptMode || ::fchmod(file.Get(), *keptMode) == 0) &&
                         WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    if (!file.Close() || !written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is durable once the directory is flushed; the new file is whole either way.
    FileDescriptor directoryFd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directoryFd.Valid()) {
        ::fsync(directoryFd.Get());
    }
    return true;
}

// The file an edit replaces: the profile file, or the file a symbolic link of that name points
// to, so that the link stays a link.
std::filesystem::path EditTarget(std::string_view fileName) {
    std::filesystem::path path = ProfilePath(fileName);
    std::error_code error;
    if (std::filesystem::is_symlink(path, error)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
        if (!error) {
            return resolved;
        }
    }
    return path;
}

}  // namespace

void ThrowUnableToWrite(std::string_view fileName) {
    throw Exception("Unable to write to " + std::string(fileName));
}

std::optional<std::string> ReadProfileFile(std::string_view fileName) {
    std::string bytes;
    if (ReadWholeFile(ProfilePath(fileName), bytes) != ReadOutcome::kRead) {
        return std::nullopt;
    }
    return bytes;
}

void EditProfileFile(std::string_view fileName, const ProfileEdit& edit) {
    const std::filesystem::path directory = ProfileDirectory();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    const DirectoryLock lock(directory);
    if (error || !lock.Locked()) {
        ThrowUnableToWrite(fileName);
    }
    const std::filesystem::path target = EditTarget(fileName);
    std::string current;
    mode_t mode = 0;
    std::optional<mode_t> keptMode;
    switch (ReadWholeFile(target, current, &mode)) {
        case ReadOutcome::kRead:
            // A rename would replace a read-only file as readily as any other: refuse it here.
            if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
                ThrowUnableToWrite(fileName);
            }
            keptMode = mode;
            break;
        case ReadOutcome::kMissing:
            current.clear();
            break;
        case ReadOutcome::kFailed:
            // Never replace a file whose content could not be read: it would be lost.
            ThrowUnableToWrite(fileName);
    }
    const std::optional<std::string> replacement = edit(current);
    if (!replacement) {
        return;
    }
    if (!ReplaceAtomically(target, *replacement, keptMode)) {
        ThrowUnableToWrite(fileName);
    }
}
