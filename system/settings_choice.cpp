// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/settings_choice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/files/file_descriptor.h"
#include "profile/profile_directory.h"
#include "profile/profile_file.h"
#include "profile/profile_names.h"

namespace fs = std::filesystem;

namespace {

// Hidden, so that no file list shows it and no first start copies or counts it.
constexpr const char* kDefaultsMark = ".defaults-not-chosen";

}  // namespace

bool SettingsChosen() {
    std::error_code error;
    if (!fs::is_regular_file(ProfilePath(kWinIni), error)) {
        return false;
    }
    // A mark that cannot be looked for counts as there: better leave the desktop alone.
    const bool marked = fs::exists(ProfileDirectory() / kDefaultsMark, error);
    return !marked && !error;
}

bool MarkSettingsAsDefaults(const fs::path& profileDirectory) {
    const fs::path mark = profileDirectory / kDefaultsMark;
    const FileDescriptor made(open(mark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    return made.Valid();
}

void ConfirmSettingsChoice() {
    const fs::path mark = ProfileDirectory() / kDefaultsMark;
    if (unlink(mark.c_str()) != 0 && errno != ENOENT) {
        ThrowUnableToWrite(mark.string());
    }
}
