#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Whole-file access to a profile file named without a directory ("win.ini").

// The file's bytes; nothing when it is missing, not a regular file, or cannot be read.
std::optional<std::string> ReadProfileFile(std::string_view fileName);

// What an edit makes of the file's current bytes (empty when there is no file); nothing when the
// file needs no change.
using ProfileEdit = std::function<std::optional<std::string>(std::string_view current)>;

// One complete step against every other writer of ours: locks the profile directory, reads the
// file afresh, applies the edit and puts the result in place atomically (a temporary file in the
// same directory, written, flushed to disk and renamed over the old one, its mode kept). On any
// failure the file is left as it was and Exception "Unable to write to <fileName>" is raised.
void EditProfileFile(std::string_view fileName, const ProfileEdit& edit);

// The failure of every write: "Unable to write to <fileName>".
[[noreturn]] void ThrowUnableToWrite(std::string_view fileName);
