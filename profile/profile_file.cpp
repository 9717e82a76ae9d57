#include "profile/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/files/atomic_replace.h"
#include "platform/files/directory_lock.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/whole_file.h"
#include "platform/strings/exceptions.h"
#include "profile/profile_directory.h"

namespace {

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

bool SameFile(int first, int second) {
    struct stat a {
    }, b{};
    return ::fstat(first, &a) == 0 && ::fstat(second, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace

void ThrowUnableToWrite(std::string_view fileName) {
    throw Exception("Unable to write to " + std::string(fileName));
}

std::optional<std::string> ReadProfileFile(std::string_view fileName) {
    std::string bytes;
    if (ReadWholeFile(AT_FDCWD, ProfilePath(fileName).c_str(), bytes) != ReadOutcome::kRead) {
        return std::nullopt;
    }
    return bytes;
}

void EditProfileFile(std::string_view fileName, const ProfileEdit& edit) {
    const std::filesystem::path directory = ProfileDirectory();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    const DirectoryLock lock(directory.c_str());
    if (error || !lock.Locked()) {
        ThrowUnableToWrite(fileName);
    }
    const std::filesystem::path target = EditTarget(fileName);
    std::string current;
    mode_t mode = 0;
    std::optional<mode_t> keptMode;
    switch (ReadWholeFile(AT_FDCWD, target.c_str(), current, {}, &mode)) {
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
    // The new file goes beside the one it replaces, which a link may put outside the profile
    // directory; temporary files left there are only known dead under our lock.
    const std::filesystem::path parent = target.parent_path();
    const FileDescriptor targetDirectory(
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ReplaceOptions options;
    options.keptMode = keptMode;
    options.flushToDisk = true;
    options.removeLeftovers = SameFile(targetDirectory.Get(), lock.Descriptor());
    if (!targetDirectory.Valid() ||
        !ReplaceAtomically(targetDirectory.Get(), target.filename().string(), *replacement,
                           options)) {
        ThrowUnableToWrite(fileName);
    }
}
