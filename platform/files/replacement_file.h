// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_descriptor.h"

struct CommitOptions {
    // The mode of the file being replaced, given to the new one.
    std::optional<mode_t> keptMode;
    // Flush the new file and then the directory to disk.
    bool flushToDisk = false;
    // Put the new file in place only while no file of its name exists: for a file that was
    // missing, which another writer may create meanwhile.
    bool onlyIfMissing = false;
};

enum class CommitOutcome { kDone, kTargetExists, kFailed };

// A new file being made beside `fileName` in a directory, as a hidden temporary file
// (".<fileName>.new-<pid>-<n>"), and then renamed over `fileName`, so that a reader sees the old
// file or the new one, whole. Bytes are written at the end of what it holds; bytes copied from
// another file keep that file's holes. Unless it was put in place, the temporary file is removed
// when the object goes.
class ReplacementFile {
  public:
    // Creates the temporary file with `creationMode` (before the umask). Removing the leftovers
    // of writers that died before their rename is only for a caller holding the lock every writer
    // of this file takes: then no other temporary file of it is live.
    ReplacementFile(int directoryFd, std::string fileName, mode_t creationMode,
                    bool removeLeftovers);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // False once any step has failed; every later step then fails too.
    bool Good() const { return good_; }

    bool Append(std::string_view bytes);
    // Copies [from, to) of the regular file `sourceFd`.
    bool AppendFrom(int sourceFd, std::uint64_t from, std::uint64_t to);

    CommitOutcome Commit(const CommitOptions& options);

  private:
    bool Fault(int step);
    bool CopyData(int sourceFd, std::uint64_t from, std::uint64_t to);

    int directoryFd_;
    std::string fileName_;
    std::string temporaryName_;
    FileDescriptor file_{-1};
    std::uint64_t size_ = 0;       // what it holds, holes included
    std::uint64_t allocated_ = 0;  // up to where bytes were written; beyond, a hole to be sized
    bool good_ = false;
    bool placed_ = false;
};

// Whether `name` is one of the temporary files of `fileName`.
bool IsTemporaryFileOf(std::string_view name, std::string_view fileName);

// Removes the temporary files in the directory of writers that are no longer running: ours
// (".<name>.new-<pid>-<n>") and those of the first start's copies of older releases
// (".<name>.seed-<pid>"), left by a writer that was killed or lost its power before its rename.
// A live writer's file is left alone, whoever it is.
void RemoveTemporaryFilesOfEndedWriters(int directoryFd);
