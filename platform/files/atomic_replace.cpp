/*
 * Replaces a file's contents by writing a hidden sibling and renaming it over the target, with
 * every path resolved against one directory descriptor. ReplaceAtomically can first clear
 * leftovers, then creates the temporary file, sets its mode, writes, flushes and closes it, and
 * renames last. IsTemporaryFileOf parses the name shape that TemporaryStem and the attempt number
 * build, so these must change together or the cleanup would miss files.
 */
#include "platform/files/atomic_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files/file_descriptor.h"
#include "platform/files/whole_file.h"

namespace {

constexpr std::string_view kTemporaryInfix = ".new-";

// Consumes a run of one or more digits at the front of `text`.
bool SkipDigits(std::string_view& text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    text.remove_prefix(digits);
    return digits > 0;
}

// For "a.ini" in process 42 the stem is ".a.ini.new-42"; ReplaceAtomically appends "-0", "-1" and
// so on.
std::string TemporaryStem(std::string_view fileName) {
    std::string stem(".");
    stem.append(fileName).append(kTemporaryInfix).append(std::to_string(::getpid()));
    return stem;
}

// Left-over temporary files that cannot be removed only take up room; the write goes on.
void RemoveLeftovers(int directoryFd, std::string_view fileName) {
    // A separate descriptor is opened because closedir closes the one it lists from, and
    // directoryFd belongs to the caller.
    const int listingFd = ::openat(directoryFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listingFd < 0) {
        return;
    }
    DIR* listing = ::fdopendir(listingFd);
    if (listing == nullptr) {
        ::close(listingFd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        struct stat status {};
        // A matching name is not enough: a directory or symbolic link of that shape stays.
        if (IsTemporaryFileOf(entry->d_name, fileName) &&
            ::fstatat(directoryFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            ::unlinkat(directoryFd, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

}  // namespace

bool IsTemporaryFileOf(std::string_view name, std::string_view fileName) {
    if (!name.starts_with('.')) {
        return false;
    }
    name.remove_prefix(1);
    if (!name.starts_with(fileName)) {
        return false;
    }
    name.remove_prefix(fileName.size());
    if (!name.starts_with(kTemporaryInfix)) {
        return false;
    }
    name.remove_prefix(kTemporaryInfix.size());
    if (!SkipDigits(name) || !name.starts_with('-')) {
        return false;
    }
    name.remove_prefix(1);
    // The digits must reach the end: ".a.new-42-0" belongs to "a", ".a.new-42-0x" does not.
    return SkipDigits(name) && name.empty();
}

bool ReplaceAtomically(int directoryFd, std::string_view fileName, std::string_view bytes,
                       const ReplaceOptions& options) {
    if (options.removeLeftovers) {
        RemoveLeftovers(directoryFd, fileName);
    }
    const std::string stem = TemporaryStem(fileName);
    const std::string target(fileName);
    std::string temporary;
    int fd = -1;
    // O_EXCL refuses a name already taken, and only that error moves on to the next number. After
    // 100 taken names fd is still -1.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = stem + "-" + std::to_string(attempt);
        fd = ::openat(directoryFd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      options.creationMode);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    FileDescriptor file(fd);
    if (!file.Valid()) {
        return false;
    }
    // The umask trims the creation mode, so a kept mode is set by fchmod, before any bytes are
    // written.
    const bool written = (!options.keptMode || ::fchmod(file.Get(), *options.keptMode) == 0) &&
                         WriteAll(file.Get(), bytes) &&
                         (!options.flushToDisk || ::fsync(file.Get()) == 0);
    // Close is tested first so that it runs even after a failed write, and so that an error it
    // reports still prevents the rename.
    if (!file.Close() || !written ||
        ::renameat(directoryFd, temporary.c_str(), directoryFd, target.c_str()) != 0) {
        ::unlinkat(directoryFd, temporary.c_str(), 0);
        return false;
    }
    // The rename is durable once the directory is flushed; the new file is whole either way.
    if (options.flushToDisk) {
        ::fsync(directoryFd);
    }
    return true;
}
