// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/file_descriptor.h"

// Moves whole files between descriptors and strings, carrying on after short counts and
// interruptions. ReadWholeFile only opens the name and hands the descriptor to ReadOpenFile, which
// takes the size from fstat as a first guess and lets a pread of 0 decide the end. After kFailed
// the string may hold part of the file or padding, so its content counts only with kRead.
ReadOutcome ReadWholeFile(int directoryFd, const char* name, std::string& bytes,
                          const ReadOptions& options, mode_t* mode) {
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (options.followLinks ? 0 : O_NOFOLLOW);
    FileDescriptor file(::openat(directoryFd, name, flags));
    if (!file.Valid()) {
        return errno == ENOENT ? ReadOutcome::kMissing : ReadOutcome::kFailed;
    }
    return ReadOpenFile(file.Get(), options, bytes, mode);
}

ReadOutcome ReadOpenFile(int fd, const ReadOptions& options, std::string& bytes, mode_t* mode) {
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return ReadOutcome::kFailed;
    }
    if (mode != nullptr) {
        *mode = status.st_mode & 07777;
    }
    // Read straight into the text, sized as the file is; a file that grows meanwhile is read on
    // until it passes the limit.
    std::size_t filled = 0;
    const auto size = static_cast<std::size_t>(status.st_size);
    // The extra byte lets the end show without growing: 10 bytes get a buffer of 11, and the
    // second read returns 0. It also keeps the size above zero, so doubling works when fstat
    // reports 0.
    bytes.resize(std::min(size, options.maxSize) + 1);
    for (;;) {
        if (filled == bytes.size()) {
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t count =
            ::pread(fd, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(filled));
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
        // With a limit of 10 the buffer starts at 11 at most, so a longer file fails once 11 bytes
        // are in.
        if (filled > options.maxSize) {
            return ReadOutcome::kFailed;
        }
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A count of 0 would leave the rest unchanged and loop forever, so it ends as a failure.
        if (count <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}
