// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/spliced_copy.h"

#include <sys/stat.h>

#include <utility>

// Builds an edited copy lazily: keeping only moves a position, and the pending range is copied
// when a drop, an insert or the finish needs it, so adjoining keeps become one copy. Offsets only
// go forward, and Finish comes last. A failed edit stays in failed_, after which nothing more is
// written and Finish reports it.
SplicedCopy::SplicedCopy(int sourceFd, Target target)
    : sourceFd_(sourceFd), target_(std::move(target)) {}

void SplicedCopy::KeepUpTo(std::uint64_t offset) {
    if (offset > position_) {
        position_ = offset;
    }
}

void SplicedCopy::DropUpTo(std::uint64_t offset) {
    // The offset is tested first, so an empty drop starts no copy. After keeping up to 10, a drop
    // up to 15 copies [0, 10) and moves both marks to 15.
    if (offset <= position_ || !Start() || !CopyKept()) {
        return;
    }
    position_ = offset;
    keptFrom_ = offset;
}

void SplicedCopy::Insert(std::string_view bytes) {
    if (Start() && CopyKept() && !copy_->Append(bytes)) {
        failed_ = true;
    }
}

// The copy is made at the first change, with everything kept before it.
bool SplicedCopy::Start() {
    changed_ = true;
    if (!copy_ && !failed_) {
        copy_.emplace(target_.directoryFd, target_.fileName, target_.creationMode,
                      target_.removeLeftovers);
        failed_ = !copy_->Good();
    }
    return !failed_;
}

bool SplicedCopy::CopyKept() {
    if (keptFrom_ < position_ && sourceFd_ >= 0 &&
        !copy_->AppendFrom(sourceFd_, keptFrom_, position_)) {
        failed_ = true;
    }
    keptFrom_ = position_;
    return !failed_;
}

CommitOutcome SplicedCopy::Finish(const CommitOptions& options) {
    if (!changed_ || failed_) {
        return changed_ ? CommitOutcome::kFailed : CommitOutcome::kDone;
    }
    struct stat status {};
    if (sourceFd_ >= 0) {
        if (::fstat(sourceFd_, &status) != 0) {
            return CommitOutcome::kFailed;
        }
        // The size is taken now, so bytes added to the source since it was read are kept too.
        KeepUpTo(static_cast<std::uint64_t>(status.st_size));
        if (!CopyKept()) {
            return CommitOutcome::kFailed;
        }
    }
    return copy_->Commit(options);
}
