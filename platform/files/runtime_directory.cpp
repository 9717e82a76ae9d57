// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/runtime_directory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/base_directories.h"

namespace {

// Opens a per-user directory in two steps, first the runtime path and then the subdirectory
// relative to that descriptor, and tests owner and write bits on each descriptor once it is open.
// The result keeps an absent path, a failed call and a failed test apart.
constexpr const char* kOurDirectoryName = "backdrop";

}  // namespace

bool IsPrivate(int fd) {
    struct stat status {};
    // Read bits play no part: 0755 passes and 0775 does not. A failed fstat counts as not private.
    return ::fstat(fd, &status) == 0 && status.st_uid == ::geteuid() &&
           (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

RuntimeDirectory OpenRuntimeDirectory(bool create, FileDescriptor& directory, std::string& place) {
    const std::filesystem::path runtime = RuntimeHome();
    if (runtime.empty()) {
        return RuntimeDirectory::kUnset;
    }
    place = runtime.string();
    const FileDescriptor runtimeFd(::open(runtime.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!runtimeFd.Valid()) {
        return RuntimeDirectory::kFailed;
    }
    if (!IsPrivate(runtimeFd.Get())) {
        return RuntimeDirectory::kForeign;
    }
    // A name that already exists is no failure here; the open and the check below judge what it
    // is.
    if (create && ::mkdirat(runtimeFd.Get(), kOurDirectoryName, 0700) != 0 && errno != EEXIST) {
        return RuntimeDirectory::kFailed;
    }
    place = place + "/" + kOurDirectoryName;
    directory = FileDescriptor(::openat(runtimeFd.Get(), kOurDirectoryName,
                                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A link or a plain file under the name makes the open fail with one of these two codes.
    if (!directory.Valid()) {
        return errno == ELOOP || errno == ENOTDIR ? RuntimeDirectory::kForeign
                                                  : RuntimeDirectory::kFailed;
    }
    return IsPrivate(directory.Get()) ? RuntimeDirectory::kOpened : RuntimeDirectory::kForeign;
}
