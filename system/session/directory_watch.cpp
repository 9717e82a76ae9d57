// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/directory_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {

// Turns inotify notices into one answer: whether anything changed in the followed directories. Arm
// adds watches, Drop removes them, and watches_ maps each kernel watch number to the path it was
// set for, which is how a notice finds its directory again. TakeChanges first drains the queue and
// mends the map as directories come and go, then asks the provider for the current set if
// something changed, and last arms targets that have no watch of their own.
constexpr std::uint32_t kContentChanges = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                          IN_DELETE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

TDirectoryWatch::TDirectoryWatch(std::vector<std::filesystem::path> directories)
    : directories_(std::move(directories)) {
    // Non-blocking, because TakeChanges reads until nothing is left and would otherwise hang on
    // the last read.
    descriptor_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor_ < 0) {
        throw std::runtime_error("cannot watch the profile files");
    }
    for (const auto& directory : directories_) {
        Arm(directory);
    }
}

TDirectoryWatch::TDirectoryWatch(Directories directories) : TDirectoryWatch(directories()) {
    provider_ = std::move(directories);
}

TDirectoryWatch::~TDirectoryWatch() {
    close(descriptor_);
}

// The directory itself and its parent, else its nearest parent that exists (for its creation).
void TDirectoryWatch::Arm(const std::filesystem::path& directory) {
    std::error_code error;
    // Climbs until something exists: for /a/b/c with only /a there, /a is watched. The creation of
    // b is then noticed and TakeChanges arms again, this time at /a/b.
    for (std::filesystem::path at = directory; !at.empty(); at = at.parent_path()) {
        if (std::filesystem::is_directory(at, error)) {
            const int watch = inotify_add_watch(descriptor_, at.c_str(), kContentChanges);
            if (watch >= 0) {
                watches_[watch] = at;
            }
            if (at == directory && at.has_parent_path() && at != at.parent_path()) {
                const int parent =
                    inotify_add_watch(descriptor_, at.parent_path().c_str(), kContentChanges);
                // The kernel hands out the same number for a directory it already watches, so an
                // entry made earlier keeps its path.
                if (parent >= 0 && watches_.count(parent) == 0) {
                    watches_[parent] = at.parent_path();
                }
            }
            return;
        }
        // The root is its own parent; without this stop the climb would never end.
        if (at == at.parent_path()) {
            return;
        }
    }
}

void TDirectoryWatch::Drop(const std::filesystem::path& directory) {
    for (auto watch = watches_.begin(); watch != watches_.end();) {
        if (watch->second == directory) {
            // Notices already queued under this number find no entry in watches_ afterwards, and
            // TakeChanges skips them.
            inotify_rm_watch(descriptor_, watch->first);
            watch = watches_.erase(watch);
        } else {
            ++watch;
        }
    }
}

bool TDirectoryWatch::NamesTarget(const std::filesystem::path& watched, const char* name) const {
    return std::any_of(directories_.begin(), directories_.end(), [&](const auto& directory) {
        return directory.parent_path() == watched && directory.filename() == name;
    });
}

void TDirectoryWatch::Follow(std::vector<std::filesystem::path> directories) {
    if (directories == directories_) {
        return;
    }
    // Directories no longer wanted are dropped while directories_ still holds the old set; only
    // then is it replaced and the newcomers armed.
    for (const auto& directory : directories_) {
        if (std::find(directories.begin(), directories.end(), directory) == directories.end()) {
            Drop(directory);
        }
    }
    directories_ = std::move(directories);
    for (const auto& directory : directories_) {
        if (!WatchedItself(directory)) {
            Arm(directory);
        }
    }
}

bool TDirectoryWatch::WatchedItself(const std::filesystem::path& directory) const {
    return std::any_of(watches_.begin(), watches_.end(),
                       [&](const auto& watch) { return watch.second == directory; });
}

bool TDirectoryWatch::TakeChanges() {
    bool changed = false;
    bool lookAgain = false;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        const ssize_t got = read(descriptor_, buffer, sizeof buffer);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length, as len counts the name with its padding: a 16-byte header
            // with len 16 moves on by 32. Stepping here, before any continue, keeps the loop going
            // forward.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            const auto watched = watches_.find(event->wd);
            if (watched == watches_.end()) {
                continue;
            }
            const bool isTarget = std::find(directories_.begin(), directories_.end(),
                                            watched->second) != directories_.end();
            changed = changed || isTarget;
            // A parent's change may be a target's creation.
            lookAgain = lookAgain || !isTarget;
            // A target's name going or coming in its parent: whatever watch it had is of a
            // directory that is no longer the one named.
            if (event->len > 0 &&
                (event->mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) != 0 &&
                NamesTarget(watched->second, event->name)) {
                const std::filesystem::path target = watched->second / event->name;
                Drop(target);
                changed = true;
                lookAgain = true;
                continue;  // the watch just dropped may have been this event's
            }
            // A moved directory keeps its watch although its path no longer fits, so the watch is
            // removed by hand. IN_IGNORED comes without being in the mask, when the kernel has
            // ended a watch itself.
            if ((event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) != 0) {
                inotify_rm_watch(descriptor_, watched->first);
                watches_.erase(watched);
                lookAgain = true;
            }
        }
    }
    // Follow alters watches_ and directories_, so it waits until the event loop has finished using
    // them.
    if (changed && provider_) {
        Follow(provider_());
    }
    if (lookAgain) {
        for (const auto& directory : directories_) {
            if (!WatchedItself(directory)) {
                Arm(directory);
                // What happened in it before its watch existed is not known: look again.
                changed = changed || WatchedItself(directory);
            }
        }
    }
    return changed;
}
