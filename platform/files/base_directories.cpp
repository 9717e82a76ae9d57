// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/base_directories.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

std::optional<std::string> AbsoluteEnvironmentPath(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails here as well, its first character being the terminator.
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    return value;
}

std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    // The entry lies in storage that later password lookups may overwrite; returning copies the
    // directory into the path at once.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

std::filesystem::path ConfigHome() {
    if (auto config = AbsoluteEnvironmentPath("XDG_CONFIG_HOME")) {
        return *config;
    }
    // HomeDirectory accepts a relative HOME, so this result can be relative although an
    // XDG_CONFIG_HOME result cannot.
    return HomeDirectory() / ".config";
}

std::filesystem::path DataHome() {
    if (auto data = AbsoluteEnvironmentPath("XDG_DATA_HOME")) {
        return *data;
    }
    // No password-database fallback here: the pictures have no place without a home.
    if (auto home = AbsoluteEnvironmentPath("HOME")) {
        return *home + "/.local/share";
    }
    return {};
}

std::filesystem::path RuntimeHome() {
    // An unset or relative variable becomes an empty path, which callers must test for.
    return AbsoluteEnvironmentPath("XDG_RUNTIME_DIR").value_or(std::string());
}
