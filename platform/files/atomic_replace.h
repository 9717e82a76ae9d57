#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

struct ReplaceOptions {
    // The mode a new file is created with, before the umask.
    mode_t creationMode = 0666;
    // The mode of the file being replaced, given to the new one.
    std::optional<mode_t> keptMode;
    // Flush the new file and then the directory to disk.
    bool flushToDisk = false;
    // Remove the temporary files of writers that died before their rename. Only for a caller
    // holding the lock every writer of this file takes: then no other temporary file is live.
    bool removeLeftovers = false;
};

// Writes `bytes` into a new hidden file beside `fileName` in `directoryFd`
// (".<fileName>.new-<pid>-<n>") and renames it over `fileName`, so that a reader sees the old
// file or the new one, whole. False on any failure; `fileName` is then as it was and the
// temporary file is gone.
bool ReplaceAtomically(int directoryFd, std::string_view fileName, std::string_view bytes,
                       const ReplaceOptions& options);

// Whether `name` is one of those temporary files of `fileName`.
bool IsTemporaryFileOf(std::string_view name, std::string_view fileName);
