// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/find_in_any_case.h"

#include <system_error>

#include "platform/strings/text.h"

std::vector<std::string> NamesIn(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    std::error_code error;
    // Opening and advancing report through the error code instead of throwing. A failure midway
    // ends the loop, and the names gathered so far are returned.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

std::optional<std::string> FindInAnyCase(const std::vector<std::string>& names,
                                         std::string_view name) {
    const std::string* first = nullptr;
    for (const std::string& held : names) {
        // Keeps the smallest match in byte order: of "win.ini" and "WIN.INI" the second wins, as
        // capitals sort before small letters, whatever order the directory lists them in.
        if (SameText(held, name) && (first == nullptr || held < *first)) {
            first = &held;
        }
    }
    return first != nullptr ? std::optional<std::string>(*first) : std::nullopt;
}

std::filesystem::path FindInAnyCase(
    const std::filesystem::path& directory, std::string_view name,
    const std::function<bool(const std::filesystem::path&)>& accept) {
    std::vector<std::string> matches;
    for (std::string& entry : NamesIn(directory)) {
        // Entries are filtered before the choice is made, so a refused first match cannot hide an
        // acceptable later one.
        if (SameText(entry, name) && (!accept || accept(directory / entry))) {
            matches.push_back(std::move(entry));
        }
    }
    const std::optional<std::string> found = FindInAnyCase(matches, name);
    return found ? directory / *found : std::filesystem::path();
}
