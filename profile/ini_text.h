// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "platform/files/spliced_copy.h"
#include "profile/ini_lines.h"

// What the profile operations look for in a file's lines, and the edits they make, each in one
// pass over the lines (ini_lines.h says how a file reads as lines).

// Calls `visit` with each key line of the first section of that name (letter case aside), in
// file order, until it returns false. False when the file holds no such section.
template <typename Visit>
bool VisitSectionKeys(IniLineScanner& lines, std::string_view section, Visit visit) {
    bool found = false;
    lines.WantKeyDetails(false);
    while (const IniLine* line = lines.Next()) {
        if (line->kind == IniLine::Kind::kSection) {
            if (found) {
                return true;
            }
            found = line->NameIs(section);
            lines.WantKeyDetails(found);
        } else if (found && line->kind == IniLine::Kind::kKey && !visit(*line)) {
            return true;
        }
    }
    return found;
}

// Whether a name or value written into a file reads back as itself and touches no other line.
bool IsWritableSectionName(std::string_view name);
bool IsWritableKeyName(std::string_view key);
bool IsWritableValue(std::string_view value);

// Each edit reads the lines and puts its change into `copy`; a file that needs no change gets
// none. Every byte of the file the edit does not change is kept.

// key=value in the section: the value of the key's first line replaced in place, or a new line
// after the section's last key, or a new section at the end of the file. The names and value
// must be writable (above). A key that already has the value needs no change.
void PutKeyValue(IniLineScanner& lines, SplicedCopy& copy, std::string_view section,
                 std::string_view key, std::string_view value);
// Every section of that name, with all its lines, taken out.
void RemoveSection(IniLineScanner& lines, SplicedCopy& copy, std::string_view section);
// Every line of the key in the first section of that name taken out.
void RemoveKey(IniLineScanner& lines, SplicedCopy& copy, std::string_view section,
               std::string_view key);
