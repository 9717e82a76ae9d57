// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/replacement_file.h"

// A changed copy of a file, made while the file is read from front to back: the reader says
// which of the file's bytes to keep and which to drop, and what to insert where. Only the
// inserted bytes pass through memory; kept bytes go from file to file. Nothing is made before
// the first change, so an edit that changes nothing writes nothing.
class SplicedCopy {
  public:
    struct Target {
        int directoryFd = -1;
        std::string fileName;
        mode_t creationMode = 0666;
        bool removeLeftovers = false;  // see ReplacementFile
    };

    // `sourceFd`: the open file being edited, or -1 for a file that does not exist yet.
    SplicedCopy(int sourceFd, Target target);

    // The source's bytes from the current position up to `offset` are kept as they are.
    void KeepUpTo(std::uint64_t offset);
    // ... or left out.
    void DropUpTo(std::uint64_t offset);
    // New bytes at the current position.
    void Insert(std::string_view bytes);

    bool Changed() const { return changed_; }

    // Keeps the rest of the source and puts the copy in place of the file.
    CommitOutcome Finish(const CommitOptions& options);

  private:
    bool Start();
    bool CopyKept();

    int sourceFd_;
    Target target_;
    std::uint64_t position_ = 0;  // how far the source has been gone through
    std::uint64_t keptFrom_ = 0;  // the kept bytes [keptFrom_, position_) are not copied yet
    bool changed_ = false;
    bool failed_ = false;
    std::optional<ReplacementFile> copy_;
};
