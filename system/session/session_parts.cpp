// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session/session_parts.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "platform/files/base_directories.h"
#include "profile/profile_directory.h"
#include "profile/profile_names.h"
#include "system/screen_saver_command.h"
#include "system/settings_choice.h"

// Settles what a session watches, which saver it may start and whether its settings apply at
// login. The functions share no variables, but SaverCommandLineEnteringProfileDirectory moves the
// whole process into the profile directory, so relative paths used later resolve there. The
// directory list starts with the absolute profile directory and grows only by directories not yet
// in it.
std::vector<std::filesystem::path> FollowedDirectories() {
    std::vector<std::filesystem::path> directories{std::filesystem::absolute(ProfileDirectory())};
    if (const std::filesystem::path runtime = RuntimeHome(); !runtime.empty()) {
        directories.push_back(runtime / "backdrop");
    }
    // A profile file that is a link (a dotfiles setup) changes in the directory it points into.
    for (const char* name : {kWinIni, kSystemIni, kControlIni}) {
        std::error_code error;
        const std::filesystem::path path = ProfilePath(name);
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            continue;
        }
        // Follows the whole chain of links and accepts a last file that does not exist yet:
        // win.ini linked to /home/u/dots/win.ini adds /home/u/dots. A loop of links sets the error
        // and is skipped.
        const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
        if (!error && target.has_parent_path() &&
            std::find(directories.begin(), directories.end(), target.parent_path()) ==
                directories.end()) {
            directories.push_back(target.parent_path());
        }
    }
    return directories;
}

std::optional<std::string> SaverCommandLineEnteringProfileDirectory(const std::string& saver) {
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::absolute(ProfileDirectory(), error);
    // The marker is tested first, so "(None)" leaves the current directory alone.
    if (saver == kNoneMarker || error || chdir(directory.c_str()) != 0) {
        return std::nullopt;
    }
    auto commandLine = ScreenSaverCommandLine(saver, " /s");
    // Must come after the chdir, since a bare saver name is looked up in the current directory.
    if (commandLine && access(saver.c_str(), X_OK) != 0) {
        return std::nullopt;
    }
    return commandLine;
}

bool SettingsTakeEffectAtLogin() {
    if (SettingsChosen()) {
        return true;
    }
    std::cerr << "backdrop-session: no desktop settings chosen yet in "
              << ProfileDirectory().string()
              << "; the desktop stays as it is until OK in a settings window\n";
    return false;
}
