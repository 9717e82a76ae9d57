// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/first_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/files/base_directories.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/find_in_any_case.h"
#include "platform/files/replacement_file.h"
#include "platform/files/whole_file.h"
#include "platform/strings/text.h"
#include "profile/profile_directory.h"
#include "profile/profile_names.h"
#include "system/settings_choice.h"

#ifndef DEFAULT_WINDOWS_DIR_FROM_BIN
#error "DEFAULT_WINDOWS_DIR_FROM_BIN is defined by the build"
#endif

namespace fs = std::filesystem;

namespace {

bool HoldsNameInAnyCase(const std::vector<std::string>& names, std::string_view name) {
    return FindInAnyCase(names, name).has_value();
}

// Copies into a hidden file first, flushed to disk, and gives it its name only then, only where
// the name is free: a failed copy or a power loss leaves no part of a file behind, and a file that
// appeared meanwhile is not replaced.
enum class TCopy { kCopied, kPresent, kFailed };
TCopy CopyWithoutReplacing(const fs::path& source, int directoryFd, const std::string& name) {
    std::string bytes;
    mode_t mode = 0644;
    if (ReadWholeFile(AT_FDCWD, source.c_str(), bytes, {}, &mode) != ReadOutcome::kRead) {
        return TCopy::kFailed;
    }
    ReplacementFile copy(directoryFd, name, mode & 0777, false);
    CommitOptions options;
    options.flushToDisk = true;
    options.onlyIfMissing = true;
    if (!copy.Append(bytes)) {
        return TCopy::kFailed;
    }
    switch (copy.Commit(options)) {
        case CommitOutcome::kDone:
            return TCopy::kCopied;
        case CommitOutcome::kTargetExists:
            return TCopy::kPresent;
        case CommitOutcome::kFailed:
            break;
    }
    return TCopy::kFailed;
}

// The files that mark a profile directory as seeded come last: a start cut short before them
// seeds again, and finds whole whatever was copied already.
std::vector<std::string> InCopyOrder(std::vector<std::string> names) {
    const auto marksSeeded = [](const std::string& name) {
        return SameText(name, kWinIni) || SameText(name, kControlIni);
    };
    std::stable_partition(names.begin(), names.end(),
                          [&](const std::string& name) { return !marksSeeded(name); });
    return names;
}

}  // namespace

fs::path DefaultWindowsDirectory() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return (program.parent_path() / DEFAULT_WINDOWS_DIR_FROM_BIN).lexically_normal();
}

TSeedOutcome SeedProfileDirectory(const fs::path& from) {
    TSeedOutcome outcome;
    if (ProfileDirectoryIsChosen()) {
        return outcome;
    }
    const fs::path directory = ProfileDirectory();
    // What a start or a write cut short left behind goes, whether or not this start seeds.
    if (const FileDescriptor existing(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        existing.Valid()) {
        RemoveTemporaryFilesOfEndedWriters(existing.Get());
    }
    std::vector<std::string> present = NamesIn(directory);
    if (HoldsNameInAnyCase(present, kWinIni) || HoldsNameInAnyCase(present, kControlIni)) {
        return outcome;
    }
    std::error_code error;
    if (!fs::is_directory(from, error)) {
        return outcome;  // a build or install without the default directory
    }
    fs::create_directories(directory, error);
    const FileDescriptor directoryFd(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Before the first file: the defaults are never seen as the user's choice.
    // A directory that cannot be made or used (a dangling link, a file in its place) is what the
    // user is told of, not the first file that could not go into it.
    if (!directoryFd.Valid() || !MarkSettingsAsDefaults(directory)) {
        outcome.Failed = directory;
        return outcome;
    }
    for (std::string& name : InCopyOrder(NamesIn(from))) {
        if (name.front() == '.' || !fs::is_regular_file(from / name, error) ||
            HoldsNameInAnyCase(present, name)) {
            continue;
        }
        switch (CopyWithoutReplacing(from / name, directoryFd.Get(), name)) {
            case TCopy::kCopied:
                outcome.Copied.push_back(name);
                break;
            case TCopy::kPresent:
                break;
            case TCopy::kFailed:
                if (!outcome.Failed) {
                    outcome.Failed = directory / name;
                }
                break;
        }
        present.push_back(std::move(name));
    }
    return outcome;
}

bool StartedFromMenu() {
    if (isatty(STDIN_FILENO)) {
        return false;
    }
    const std::optional<std::string> home = AbsoluteEnvironmentPath("HOME");
    std::error_code error;
    return home && fs::equivalent(fs::current_path(error), *home, error);
}

std::optional<std::string> PrepareFirstStart() {
    const TSeedOutcome seeded = SeedProfileDirectory(DefaultWindowsDirectory());
    if (StartedFromMenu()) {
        std::error_code ignored;
        fs::current_path(ProfileDirectory(), ignored);
    }
    if (seeded.Failed) {
        return "Unable to write to " + seeded.Failed->string();
    }
    return std::nullopt;
}
