// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/files/file_descriptor.h"
#include "platform/files/locked_update.h"
#include "platform/strings/exceptions.h"
#include "profile/profile_directory.h"

// Design note: writers take turns on a lock file beside the profile file
// (platform/files/turn_lock.h), which only a process that may write the profile can open: a lock
// on the profile file itself or on its directory could be taken by anyone who may read them, and
// would let such a reader stop every write. The turns need no session or runtime directory, so
// writers started from anywhere (su, cron, ssh) wait for each other the same way. All waits of
// one write end together at kLockWait (platform/files/file_lock.h); then the write fails as any
// other. A file that does not exist yet is created only while it still does not, so two writers
// creating it at once do not lose each other's change either. After the rename the directory is
// flushed; a failed flush is tried once more and then reported, although the new file is in place
// by then: the disk may not keep it, and the user has to know.

namespace {

// Links are followed this far, as the system follows them.
constexpr int kMaxLinks = 40;

// The file an edit writes: a directory and a name in it. For a link, the file the link names
// (resolved once here, whether it exists or not), so that the link stays a link.
struct EditTarget {
    FileDescriptor directory{-1};
    std::string name;
};

std::optional<EditTarget> ResolveEditTarget(std::filesystem::path path) {
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            break;
        }
        const std::filesystem::path named = std::filesystem::read_symlink(path, error);
        if (error || links == kMaxLinks) {
            return std::nullopt;
        }
        path = named.is_absolute() ? named : path.parent_path() / named;
    }
    EditTarget target;
    target.name = path.filename().string();
    if (target.name.empty() || target.name == "." || target.name == "..") {
        return std::nullopt;
    }
    const std::filesystem::path parent = path.parent_path();
    target.directory = FileDescriptor(
        ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!target.directory.Valid()) {
        return std::nullopt;
    }
    return target;
}

bool SameDirectory(int first, const std::filesystem::path& second) {
    struct stat a {
    }, b{};
    return ::fstat(first, &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

}  // namespace

void ThrowUnableToWrite(std::string_view fileName) {
    throw Exception("Unable to write to " + std::string(fileName));
}

bool ReadProfileLines(std::string_view fileName, const std::function<void(IniLineScanner&)>& read) {
    const FileDescriptor file(
        ::open(ProfilePath(fileName).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat status {};
    if (!file.Valid() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    IniLineScanner lines(file.Get());
    read(lines);
    return true;
}

void EditProfileFile(std::string_view fileName, const ProfileEdit& edit) {
    const std::filesystem::path directory = ProfileDirectory();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error) {
        ThrowUnableToWrite(fileName);
    }
    const std::optional<EditTarget> target = ResolveEditTarget(ProfilePath(fileName));
    if (!target) {
        ThrowUnableToWrite(fileName);
    }
    UpdateOptions options;
    options.flushToDisk = true;
    // A link may put the file outside the profile directory, where temporary files beside it
    // are not known to be ours.
    options.removeLeftovers = SameDirectory(target->directory.Get(), directory);
    const UpdateOutcome outcome =
        UpdateLockedFile(target->directory.Get(), target->name, options,
                         [&](int sourceFd, const struct stat&, SplicedCopy& copy) {
                             IniLineScanner lines(sourceFd);
                             edit(lines, copy);
                             // A file whose content could not be read is never replaced: it would
                             // be lost.
                             return !lines.Failed();
                         });
    if (outcome == UpdateOutcome::kFailed) {
        ThrowUnableToWrite(fileName);
    }
}
