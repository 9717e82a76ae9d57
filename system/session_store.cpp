// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>

#include "platform/files/base_directories.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/locked_update.h"
#include "platform/files/runtime_directory.h"
#include "platform/files/whole_file.h"
#include "system/session_store_text.h"

namespace {

// The store is a few lines (session_store_text.h). Anything larger than this is no store of ours.
constexpr std::size_t kMaxStoreSize = 64 * 1024;
constexpr const char* kStoreFileName = "system-parameters";
// Said once for each place, so that a program that keeps running does not repeat it.
void SayStoreIgnored(const std::string& place) {
    static std::mutex mutex;
    static std::string said;
    const std::lock_guard lock(mutex);
    if (said != place) {
        said = place;
        std::fprintf(stderr,
                     "%s is not the user's own: the live settings are kept in memory instead\n",
                     place.c_str());
    }
}

enum class StorePlace { kMemory, kStore, kUnusable };

// The store's directory, opened and checked (runtime_directory.h); kMemory when the values live
// in memory.
StorePlace OpenStoreDirectory(bool create, FileDescriptor& directory) {
    std::string place;
    switch (OpenRuntimeDirectory(create, directory, place)) {
        case RuntimeDirectory::kUnset:
            return StorePlace::kMemory;
        case RuntimeDirectory::kForeign:
            SayStoreIgnored(place);
            return StorePlace::kMemory;
        case RuntimeDirectory::kFailed:
            return StorePlace::kUnusable;
        case RuntimeDirectory::kOpened:
            break;
    }
    return StorePlace::kStore;
}

std::string StoreFilePlace() {
    return RuntimeHome().string() + "/backdrop/" + kStoreFileName;
}

// What is under the store file's name, opened for reading or writing: kMemory for a link or a
// file of someone else's; a missing file or one that is no regular file reads as empty.
StorePlace CheckStoreFile(int fd) {
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return StorePlace::kUnusable;
    }
    if (!IsPrivate(fd)) {
        SayStoreIgnored(StoreFilePlace());
        return StorePlace::kMemory;
    }
    return StorePlace::kStore;
}

// The store file's bytes; empty when it is unreadable or too large.
std::string ReadStoreBytes(int fd) {
    std::string bytes;
    const ReadOptions options{.followLinks = false, .maxSize = kMaxStoreSize};
    if (ReadOpenFile(fd, options, bytes) != ReadOutcome::kRead) {
        return {};
    }
    return bytes;
}

// Without a usable runtime directory the values are this process's own.
std::mutex memoryMutex;
TSessionValues memoryValues;

TSessionValues MemoryValues() {
    const std::lock_guard lock(memoryMutex);
    return memoryValues;
}

bool UpdateMemoryValues(const std::function<void(TSessionValues&)>& change) {
    const std::lock_guard lock(memoryMutex);
    change(memoryValues);
    return true;
}

// The store's new content in place of its old: the values it holds (none when there is no
// file) with the change made. False for a store that is not ours to write; `foreign` then says
// whether it is someone else's.
bool RewriteStore(int fd, const struct stat& status,
                  const std::function<void(TSessionValues&)>& change, SplicedCopy& copy,
                  bool& foreign) {
    std::string bytes;
    if (fd >= 0) {
        const StorePlace place = CheckStoreFile(fd);
        if (place != StorePlace::kStore) {
            foreign = place == StorePlace::kMemory;
            return false;
        }
        bytes = ReadStoreBytes(fd);
    }
    TSessionValues values = ParseStore(bytes);
    change(values);
    copy.DropUpTo(static_cast<std::uint64_t>(status.st_size));
    copy.Insert(FormatStore(values));
    return true;
}

// The values when the store is not where they are: in memory, or none at all.
std::optional<TSessionValues> ValuesElsewhere(StorePlace place) {
    switch (place) {
        case StorePlace::kMemory:
            return MemoryValues();
        case StorePlace::kUnusable:
            return TSessionValues{};
        case StorePlace::kStore:
            break;
    }
    return std::nullopt;
}

}  // namespace

TSessionValues ReadSessionValues() {
    FileDescriptor directory(-1);
    if (const auto elsewhere = ValuesElsewhere(OpenStoreDirectory(false, directory))) {
        return *elsewhere;
    }
    const FileDescriptor file(
        ::openat(directory.Get(), kStoreFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid() && errno == ELOOP) {
        SayStoreIgnored(StoreFilePlace());
        return MemoryValues();
    }
    if (const auto elsewhere = ValuesElsewhere(CheckStoreFile(file.Get()))) {
        return *elsewhere;
    }
    return ParseStore(ReadStoreBytes(file.Get()));
}

bool UpdateSessionValues(const std::function<void(TSessionValues&)>& change) {
    FileDescriptor directory(-1);
    switch (OpenStoreDirectory(true, directory)) {
        case StorePlace::kMemory:
            return UpdateMemoryValues(change);
        case StorePlace::kUnusable:
            return false;
        case StorePlace::kStore:
            break;
    }
    // A link under the store's name is no store of ours; the update would replace it.
    struct stat named {};
    if (::fstatat(directory.Get(), kStoreFileName, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(named.st_mode)) {
        SayStoreIgnored(StoreFilePlace());
        return UpdateMemoryValues(change);
    }
    bool foreign = false;
    UpdateOptions options;
    options.creationMode = 0600;
    options.removeLeftovers = true;
    // No flush to disk: the store lives for one login session, in a directory that is
    // memory-backed.
    const UpdateOutcome outcome =
        UpdateLockedFile(directory.Get(), kStoreFileName, options,
                         [&](int fd, const struct stat& status, SplicedCopy& copy) {
                             return RewriteStore(fd, status, change, copy, foreign);
                         });
    if (foreign) {
        return UpdateMemoryValues(change);
    }
    return outcome != UpdateOutcome::kFailed;
}
