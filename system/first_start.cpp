#include "system/first_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/files/file_descriptor.h"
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

bool HoldsNameInAnyCase(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& held : names) {
        if (SameText(held, name)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> NamesIn(const fs::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

// Copies into a hidden file first and links it under its name only then, so that a failed copy
// leaves no part of a file behind and a file that appeared meanwhile is not replaced.
enum class TCopy { kCopied, kPresent, kFailed };
TCopy CopyWithoutReplacing(const fs::path& source, const fs::path& directory,
                           const std::string& name) {
    std::string bytes;
    mode_t mode = 0644;
    if (ReadWholeFile(AT_FDCWD, source.c_str(), bytes, {}, &mode) != ReadOutcome::kRead) {
        return TCopy::kFailed;
    }
    const fs::path target = directory / name;
    const fs::path temporary = directory / ("." + name + ".seed-" + std::to_string(getpid()));
    FileDescriptor out(
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777));
    if (!out.Valid()) {
        return TCopy::kFailed;
    }
    const bool written = WriteAll(out.Get(), bytes) && out.Close();
    TCopy result = TCopy::kFailed;
    if (written && link(temporary.c_str(), target.c_str()) == 0) {
        result = TCopy::kCopied;
    } else if (written && errno == EEXIST) {
        result = TCopy::kPresent;
    }
    unlink(temporary.c_str());
    return result;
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
    if (const char* windir = std::getenv("WINDIR"); windir != nullptr && *windir != '\0') {
        return outcome;
    }
    const fs::path directory = ProfileDirectory();
    std::vector<std::string> present = NamesIn(directory);
    if (HoldsNameInAnyCase(present, std::string(kWinIni)) ||
        HoldsNameInAnyCase(present, std::string(kControlIni))) {
        return outcome;
    }
    std::error_code error;
    if (!fs::is_directory(from, error)) {
        return outcome;  // a build or install without the default directory
    }
    fs::create_directories(directory, error);
    // Before the first file: the defaults are never seen as the user's choice.
    if (!MarkSettingsAsDefaults(directory)) {
        outcome.Failed = directory / kWinIni;
        return outcome;
    }
    for (std::string& name : NamesIn(from)) {
        if (name.front() == '.' || !fs::is_regular_file(from / name, error) ||
            HoldsNameInAnyCase(present, name)) {
            continue;
        }
        switch (CopyWithoutReplacing(from / name, directory, name)) {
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
    const char* home = std::getenv("HOME");
    std::error_code error;
    return home != nullptr && *home == '/' && fs::equivalent(fs::current_path(error), home, error);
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
