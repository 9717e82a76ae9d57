// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Names equal without regard to letter case ("WIN.INI" for "win.ini"). Where several match, the
// first in byte order is taken, so the choice is stable.

// The names of a directory's entries, as the file system has them; none when it cannot be read.
std::vector<std::string> NamesIn(const std::filesystem::path& directory);

// The name of `names` matching `name`.
std::optional<std::string> FindInAnyCase(const std::vector<std::string>& names,
                                         std::string_view name);

// The entry of `directory` matching `name` that `accept` takes (every entry by default), as
// directory / found name; empty when none.
std::filesystem::path FindInAnyCase(
    const std::filesystem::path& directory, std::string_view name,
    const std::function<bool(const std::filesystem::path&)>& accept = {});
