// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every text the programs handle is at most this long; longer results are cut.
inline constexpr std::size_t kMaxTextLength = 255;

// The first `limit` characters of `text`.
std::string CutText(std::string_view text, std::size_t limit = kMaxTextLength);

// Equality with the letters a to z compared without regard to case, every other byte exactly.
bool SameText(std::string_view a, std::string_view b);

// The case-insensitive collation of sorted lists and combo boxes: < 0, 0 or > 0.
// Returns 0 exactly when SameText holds, so sorted look-up and SameText agree.
int CompareText(std::string_view a, std::string_view b);

// A text whose plain byte order (std::string's <) is CompareText's order of the original, for
// sorting many texts with each one's ranks worked out once.
std::string CollationKey(std::string_view text);
// The same key, appended to `keys`.
void AppendCollationKey(std::string_view text, std::string& keys);

// The standard text-to-integer conversion: leading blanks, an optional sign, then decimal digits
// or "$" and up to eight hexadecimal digits, running to the end of the text.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// As TryStrToInt, but throws EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

std::string IntToStr(std::int32_t value);
