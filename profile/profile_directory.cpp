// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/profile_directory.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/strings/text.h"

namespace {

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

}  // namespace

std::filesystem::path ProfileDirectory() {
    if (const char* windir = std::getenv("WINDIR"); windir != nullptr && *windir != '\0') {
        return windir;
    }
    // A relative $XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base = (config != nullptr && config[0] == '/')
                                     ? std::filesystem::path(config)
                                     : HomeDirectory() / ".config";
    return base / "backdrop";
}

std::filesystem::path ProfilePath(std::string_view fileName) {
    const std::filesystem::path directory = ProfileDirectory();
    const std::filesystem::path exact = directory / fileName;
    std::error_code error;
    if (std::filesystem::symlink_status(exact, error).type() !=
            std::filesystem::file_type::not_found ||
        fileName.find('/') != std::string_view::npos) {
        return exact;
    }
    // Names differing only in letter case: the first in byte order, so the choice is stable.
    std::vector<std::string> matches;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (SameText(name, fileName)) {
            matches.push_back(std::move(name));
        }
    }
    if (matches.empty()) {
        return exact;
    }
    return directory / *std::min_element(matches.begin(), matches.end());
}
