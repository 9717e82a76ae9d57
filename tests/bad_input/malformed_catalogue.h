// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// A [Patterns] section full of values that are no pattern values, beside well-formed ones and
// names with bytes outside plain ASCII.
namespace bad_input {

struct CatalogueEntry {
    std::string name;
    std::string value;
    std::optional<std::string> badText;  // the text the decoding stops at, if it stops
    std::optional<std::string> grid;     // the grid as a pattern value after a pick that draws
};

inline const std::vector<CatalogueEntry>& MalformedCatalogue() {
    static const std::vector<CatalogueEntry> entries = {
        {"(None)", "(None)", std::nullopt, std::nullopt},  // the marker, first: not listed
        {"Plain", "170 85 170 85 170 85 170 85", std::nullopt, "170 85 170 85 170 85 170 85"},
        {"Empty", "", std::nullopt, std::nullopt},  // listed, but has no line: nothing drawn
        {"Short", "1 2 3", "", std::nullopt},
        {"TwoBlanks", "1 2  3 4 5 6 7 8", "", std::nullopt},
        {"LeadingBlank", " 1 2 3 4 5 6 7 8", "", std::nullopt},
        {"Letters", "1 2 3 x4 5 6 7 8", "x4", std::nullopt},
        {"Dollar", "$ 0 0 0 0 0 0 0", "$", std::nullopt},
        {"Sign", "0 + 0 0 0 0 0 0", "+", std::nullopt},
        {"HexTooLong", "$123456789 0 0 0 0 0 0 0", "$123456789", std::nullopt},
        {"Huge", "0 0 99999999999 0 0 0 0 0", "99999999999", std::nullopt},
        {"LowerNone", "(none)", "(none)", std::nullopt},
        {"EqualsInside", "1 2=3 0 0 0 0 0 0", "2=3", std::nullopt},
        {"Hex", "$FF $0f 0 0 0 0 0 0", std::nullopt, "255 15 0 0 0 0 0 0"},
        // Narrowed to 16 bits: 65791 is 255, 65535 is -1; bits 8 and above are ignored.
        {"Wide", "65791 -1 256 65535 +3 007 0 0", std::nullopt, "255 0 0 0 3 7 0 0"},
        {"EqualsAfter", "1 2 3 4 5 6 7 8 =x=y", std::nullopt, "1 2 3 4 5 6 7 8"},
        {"TrailingBlank", "8 7 6 5 4 3 2 1 ", std::nullopt, "8 7 6 5 4 3 2 1"},
        {"Caf\xE9", "1 1 1 1 1 1 1 1", std::nullopt, "1 1 1 1 1 1 1 1"},
        {"Odd\x01"
         "Byte",
         "2 2 2 2 2 2 2 2", std::nullopt, "2 2 2 2 2 2 2 2"},
        {"Tab\tInside", "16 16 16 16 16 16 16 16", std::nullopt, "16 16 16 16 16 16 16 16"},
        {"\xFF\xFE"
         "Wide",
         "4 4 4 4 4 4 4 4", std::nullopt, "4 4 4 4 4 4 4 4"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9 0 0 0 0 0 0 0", "\xC3\xA9", std::nullopt},
    };
    return entries;
}

inline std::string MalformedCatalogueText() {
    std::string text = "; odd values\r\n[Patterns]\r\n";
    for (const CatalogueEntry& entry : MalformedCatalogue()) {
        text += entry.name + "=" + entry.value + "\r\n";
    }
    return text + "\r\n[current]\r\ncolor schemes=Windows Default\r\n";
}

}  // namespace bad_input
