// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "platform/files/write_faults.h"

namespace {

constexpr std::string_view kTemporaryInfix = ".new-";
constexpr std::string_view kSeedInfix = ".seed-";
constexpr std::size_t kCopyBuffer = 64 * 1024;

// Consumes a run of one or more digits at the front of `text`.
bool SkipDigits(std::string_view& text) {
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        ++digits;
    }
    text.remove_prefix(digits);
    return digits > 0;
}

// Removes each regular file of the directory whose name `remove` accepts. Files that cannot be
// removed only take up room; the caller goes on.
template <typename Accept>
void RemoveFilesNamed(int directoryFd, Accept remove) {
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
        if (remove(entry->d_name) &&
            ::fstatat(directoryFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            ::unlinkat(directoryFd, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

void RemoveLeftovers(int directoryFd, std::string_view fileName) {
    RemoveFilesNamed(directoryFd,
                     [&](const char* name) { return IsTemporaryFileOf(name, fileName); });
}

bool WriteAllAt(int fd, std::string_view bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t count = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
        offset += static_cast<std::uint64_t>(count);
    }
    return true;
}

// Where the next data of `fd` at or after `from` begins, or `to` when there is none before it.
std::uint64_t NextData(int fd, std::uint64_t from, std::uint64_t to) {
    const off_t data = ::lseek(fd, static_cast<off_t>(from), SEEK_DATA);
    if (data < 0) {
        return errno == ENXIO ? to : from;  // without hole support everything is data
    }
    return std::min(static_cast<std::uint64_t>(data), to);
}

std::uint64_t NextHole(int fd, std::uint64_t from, std::uint64_t to) {
    const off_t hole = ::lseek(fd, static_cast<off_t>(from), SEEK_HOLE);
    return hole < 0 ? to : std::min(std::max(static_cast<std::uint64_t>(hole), from + 1), to);
}

// Consumes a run of digits at the front of `text`: the process id they make, or 0 when there are
// none or too many for one.
pid_t TakeProcessId(std::string_view& text) {
    std::string_view digits = text;
    if (!SkipDigits(text)) {
        return 0;
    }
    digits.remove_suffix(text.size());
    return digits.size() > 9 ? 0 : static_cast<pid_t>(std::stol(std::string(digits)));
}

// The writer's process id in the name of a temporary file of our naming, or 0.
pid_t WriterOfTemporaryFile(std::string_view name) {
    if (!name.starts_with('.')) {
        return 0;
    }
    if (const std::size_t at = name.rfind(kTemporaryInfix);
        at != std::string_view::npos && at > 1) {
        std::string_view rest = name.substr(at + kTemporaryInfix.size());
        const pid_t writer = TakeProcessId(rest);
        if (writer > 0 && rest.starts_with('-')) {
            rest.remove_prefix(1);
            if (SkipDigits(rest) && rest.empty()) {
                return writer;
            }
        }
    }
    if (const std::size_t at = name.rfind(kSeedInfix); at != std::string_view::npos && at > 1) {
        std::string_view rest = name.substr(at + kSeedInfix.size());
        const pid_t writer = TakeProcessId(rest);
        if (writer > 0 && rest.empty()) {
            return writer;
        }
    }
    return 0;
}

bool ProcessEnded(pid_t process) {
    return ::kill(process, 0) != 0 && errno == ESRCH;
}

}  // namespace

void RemoveTemporaryFilesOfEndedWriters(int directoryFd) {
    RemoveFilesNamed(directoryFd, [](const char* name) {
        const pid_t writer = WriterOfTemporaryFile(name);
        return writer > 0 && writer != ::getpid() && ProcessEnded(writer);
    });
}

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
    return SkipDigits(name) && name.empty();
}

ReplacementFile::ReplacementFile(int directoryFd, std::string fileName, mode_t creationMode,
                                 bool removeLeftovers)
    : directoryFd_(directoryFd), fileName_(std::move(fileName)) {
    if (removeLeftovers) {
        RemoveLeftovers(directoryFd_, fileName_);
    }
    if (!Fault(static_cast<int>(WriteStep::kOpen))) {
        return;
    }
    std::string stem(".");
    stem.append(fileName_).append(kTemporaryInfix).append(std::to_string(::getpid()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = stem + "-" + std::to_string(attempt);
        const int fd = ::openat(directoryFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                creationMode);
        if (fd >= 0) {
            temporaryName_ = std::move(name);
            file_ = FileDescriptor(fd);
            good_ = true;
            return;
        }
        if (errno != EEXIST) {
            return;
        }
    }
}

ReplacementFile::~ReplacementFile() {
    file_.Close();
    if (!placed_ && !temporaryName_.empty()) {
        ::unlinkat(directoryFd_, temporaryName_.c_str(), 0);
    }
}

// A fault a test injects fails the step as the system's call would, with its errno.
bool ReplacementFile::Fault(int step) {
    if (const int error = InjectedWriteFault(fileName_, static_cast<WriteStep>(step)); error != 0) {
        errno = error;
        good_ = false;
        return false;
    }
    return true;
}

bool ReplacementFile::Append(std::string_view bytes) {
    if (!good_ || !Fault(static_cast<int>(WriteStep::kWrite))) {
        return good_ = false;
    }
    if (bytes.empty()) {
        return true;
    }
    good_ = WriteAllAt(file_.Get(), bytes, size_);
    size_ += bytes.size();
    allocated_ = size_;
    return good_;
}

bool ReplacementFile::AppendFrom(int sourceFd, std::uint64_t from, std::uint64_t to) {
    if (!good_ || !Fault(static_cast<int>(WriteStep::kWrite))) {
        return good_ = false;
    }
    // Holes stay holes: only the data between them is copied.
    while (good_ && from < to) {
        const std::uint64_t data = NextData(sourceFd, from, to);
        size_ += data - from;
        from = data;
        if (from == to) {
            break;
        }
        const std::uint64_t hole = NextHole(sourceFd, from, to);
        good_ = CopyData(sourceFd, from, hole);
        from = hole;
    }
    return good_;
}

// The kernel copies from file to file where it can; else through a small buffer.
bool ReplacementFile::CopyData(int sourceFd, std::uint64_t from, std::uint64_t to) {
    bool kernelCopies = true;
    std::unique_ptr<char[]> buffer;
    while (from < to) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(to - from, 1u << 30));
        ssize_t count;
        if (kernelCopies) {
            auto in = static_cast<off_t>(from);
            auto out = static_cast<off_t>(size_);
            count = ::copy_file_range(sourceFd, &in, file_.Get(), &out, wanted, 0);
            if (count < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS ||
                              errno == EOPNOTSUPP || errno == EPERM || errno == ETXTBSY)) {
                kernelCopies = false;
                continue;
            }
        } else {
            if (!buffer) {
                buffer.reset(new char[kCopyBuffer]);
            }
            count = ::pread(sourceFd, buffer.get(), std::min(wanted, kCopyBuffer),
                            static_cast<off_t>(from));
            if (count > 0 &&
                !WriteAllAt(file_.Get(),
                            std::string_view(buffer.get(), static_cast<std::size_t>(count)),
                            size_)) {
                return false;
            }
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A source that ends early was cut short meanwhile: its copy would not be the file.
        if (count <= 0) {
            return false;
        }
        from += static_cast<std::uint64_t>(count);
        size_ += static_cast<std::uint64_t>(count);
        allocated_ = size_;
    }
    return true;
}

CommitOutcome ReplacementFile::Commit(const CommitOptions& options) {
    // A hole at the end is only the file's size.
    if (good_ && allocated_ < size_ && ::ftruncate(file_.Get(), static_cast<off_t>(size_)) != 0) {
        good_ = false;
    }
    if (good_ && options.keptMode && Fault(static_cast<int>(WriteStep::kChangeMode))) {
        good_ = ::fchmod(file_.Get(), *options.keptMode) == 0;
    }
    if (good_ && options.flushToDisk && Fault(static_cast<int>(WriteStep::kFlush))) {
        good_ = ::fsync(file_.Get()) == 0;
    }
    if (good_ && Fault(static_cast<int>(WriteStep::kClose))) {
        good_ = file_.Close();
    }
    if (!good_ || !Fault(static_cast<int>(WriteStep::kRename))) {
        return CommitOutcome::kFailed;
    }
    const char* from = temporaryName_.c_str();
    const char* to = fileName_.c_str();
    if (options.onlyIfMissing) {
        int renamed = ::renameat2(directoryFd_, from, directoryFd_, to, RENAME_NOREPLACE);
        if (renamed != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // A file system without that rename: a link fails just as well on an existing name.
            renamed = ::linkat(directoryFd_, from, directoryFd_, to, 0);
        }
        if (renamed != 0) {
            return errno == EEXIST ? CommitOutcome::kTargetExists : CommitOutcome::kFailed;
        }
    } else if (::renameat(directoryFd_, from, directoryFd_, to) != 0) {
        return CommitOutcome::kFailed;
    }
    placed_ = true;
    if (options.onlyIfMissing) {
        ::unlinkat(directoryFd_, from, 0);  // left only by the link; gone after a rename
    }
    if (!options.flushToDisk) {
        return CommitOutcome::kDone;
    }
    // The rename lasts through a power loss once the directory is on disk. A failure is tried
    // once more, then reported: the new file is in place, but the disk may not keep it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (Fault(static_cast<int>(WriteStep::kFlushDirectory)) && ::fsync(directoryFd_) == 0) {
            good_ = true;
            return CommitOutcome::kDone;
        }
    }
    return CommitOutcome::kFailed;
}
