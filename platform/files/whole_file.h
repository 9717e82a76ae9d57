// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class ReadOutcome { kRead, kMissing, kFailed };

struct ReadOptions {
    // Off: a symbolic link under the name counts as unreadable rather than being followed.
    bool followLinks = true;
    // A file larger than this counts as unreadable.
    std::size_t maxSize = SIZE_MAX;
};

// Reads the regular file `name` (relative to `directoryFd`, or AT_FDCWD) whole into `bytes`.
// Opening without blocking keeps a FIFO under the name from hanging the reader; anything but a
// regular file counts as unreadable. `mode`, when given, receives the file's permission bits.
ReadOutcome ReadWholeFile(int directoryFd, const char* name, std::string& bytes,
                          const ReadOptions& options = {}, mode_t* mode = nullptr);

// The same for a file already open: read from its start, whatever the descriptor's offset.
ReadOutcome ReadOpenFile(int fd, const ReadOptions& options, std::string& bytes,
                         mode_t* mode = nullptr);

// Writes all of `bytes`, carrying on after interruptions; false on any failure.
bool WriteAll(int fd, std::string_view bytes);
