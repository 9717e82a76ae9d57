// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>

#include "platform/files/file_lock.h"
#include "platform/files/spliced_copy.h"
#include "platform/files/turn_lock.h"

struct UpdateOptions {
    mode_t creationMode = 0666;  // for a file made afresh, before the umask
    bool flushToDisk = false;
    // Clear away the temporary files of writers of this file that died before their rename.
    // Only where every writer of the file is one of ours, taking the same lock.
    bool removeLeftovers = false;
    LockDeadline deadline = LockDeadlineFromNow();
};

enum class UpdateOutcome { kDone, kUnchanged, kFailed };

// Reads the file through `sourceFd` (-1 when there is none; `status` is then zeroed) and puts
// its changes into `copy`. False when the file must not be replaced.
using FileEdit = std::function<bool(int sourceFd, const struct stat& status, SplicedCopy& copy)>;

// One complete update of `fileName` in `directoryFd`, against every other writer of ours: the
// writer takes its turn on the file's lock file beside it (platform/files/turn_lock.h); the file
// is opened for writing (a link under the name is not followed; anything but a regular file
// fails), and a program's lock on all of it for writing is waited for; all waits end at the
// deadline. `edit` then reads the file and makes the new one, which replaces the old with its
// mode kept. A file that is missing is created only while it is still missing. When another
// program replaced or created the file meanwhile, the update starts again on the file now there,
// until the deadline. On failure the file is as it was.
UpdateOutcome UpdateLockedFile(int directoryFd, const std::string& fileName,
                               const UpdateOptions& options, const FileEdit& edit);
