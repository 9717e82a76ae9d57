// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/session_store_text.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// Converts session values to name=value lines and back. Both directions go through this one table,
// indexed by SystemParameter, so its order must follow that enum; renaming an entry makes lines
// stored under the old name go unread.
constexpr const char* kParameterNames[kSystemParameterCount] = {
    "border",           "icon-spacing",    "screen-save-timeout",
    "grid-granularity", "icon-title-wrap", "fast-task-switch",
};

std::optional<int> ParseInteger(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: from_chars takes neither a leading space nor a plus sign,
    // and the end check refuses 120x.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

TSessionValues ParseStore(std::string_view bytes) {
    TSessionValues values;
    while (!bytes.empty()) {
        const std::size_t lineEnd = bytes.find('\n');
        const std::string_view line = bytes.substr(0, lineEnd);
        // A last line without a newline is still read, and the empty rest ends the loop.
        bytes.remove_prefix(lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        for (std::size_t p = 0; p < kSystemParameterCount; ++p) {
            if (name == kParameterNames[p]) {
                // A repeated name takes its last valid value: border=3 followed by border=40000
                // stays 3.
                if (const auto number = ParseInteger(value, INT16_MIN, INT16_MAX)) {
                    values.Parameters[p] = static_cast<std::int16_t>(*number);
                }
            }
        }
    }
    return values;
}

std::string FormatStore(const TSessionValues& values) {
    std::string bytes;
    for (std::size_t p = 0; p < kSystemParameterCount; ++p) {
        // Unset values get no line, so they read back as unset.
        if (values.Parameters[p]) {
            bytes += std::string(kParameterNames[p]) + "=" + std::to_string(*values.Parameters[p]) +
                     "\n";
        }
    }
    return bytes;
}
