// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/profile_directory.h"

#include <cstdlib>
#include <system_error>

#include "platform/files/base_directories.h"
#include "platform/files/find_in_any_case.h"

namespace {

// Turns profile names into paths, reading the environment afresh on each call, so a changed WINDIR
// counts from the next lookup. The name is tried exactly as given first, and only then in any
// letter case.
const char* ChosenWindowsDirectory() {
    const char* windir = std::getenv("WINDIR");
    return windir != nullptr && *windir != '\0' ? windir : nullptr;
}

}  // namespace

bool ProfileDirectoryIsChosen() {
    return ChosenWindowsDirectory() != nullptr;
}

std::filesystem::path ProfileDirectory() {
    if (const char* windir = ChosenWindowsDirectory()) {
        return windir;
    }
    return ConfigHome() / "backdrop";
}

std::filesystem::path ProfilePath(std::string_view fileName) {
    const std::filesystem::path directory = ProfileDirectory();
    const std::filesystem::path exact = directory / fileName;
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present and keeps its
    // exact path.
    if (std::filesystem::symlink_status(exact, error).type() !=
            std::filesystem::file_type::not_found ||
        fileName.find('/') != std::string_view::npos) {
        return exact;
    }
    const std::filesystem::path found = FindInAnyCase(directory, fileName);
    return found.empty() ? exact : found;
}
