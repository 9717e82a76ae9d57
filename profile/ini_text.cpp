// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ini_text.h"

#include <optional>
#include <string>

// How a profile file's text is read (ini_lines.h) was chosen so that files written by the
// original platform (CRLF line ends, upper-case file names, hand-edited lines) read as their
// owner expects, and so that every value written reads back as itself: a value keeps its blanks
// and quotation marks, so " 0x1F" keeps its leading blank. Lines added to a file use the file's
// own line end; a file created here uses CRLF, as the platform's own do. When a section occurs
// twice, the first one is the one read and written; erasing removes every occurrence.

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool HasBlankAtEitherEnd(std::string_view text) {
    return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
}

// What a line after which a line is added needs first, when it has no LF (it is then the last
// line of the file). A CR closing the file already belongs to that line's end and needs only
// its LF: a whole line end after it would make the CR part of the line's text.
std::string_view LineEndAfter(bool endsWithLoneCr, std::string_view lineEnd) {
    return endsWithLoneCr ? "\n" : lineEnd;
}

// What an edit must know of a line it adds something after, once the line itself is gone.
struct LineTail {
    std::uint64_t next = 0;
    bool endsWithLf = false;
    bool endsWithLoneCr = false;
    bool blank = false;

    explicit LineTail(const IniLine& line)
        : next(line.next),
          endsWithLf(line.endsWithLf),
          endsWithLoneCr(line.EndsWithLoneCr()),
          blank(line.blank) {}

    std::string Terminated(std::string_view lineEnd) const {
        return endsWithLf ? std::string() : std::string(LineEndAfter(endsWithLoneCr, lineEnd));
    }
};

std::string KeyLine(std::string_view key, std::string_view value, std::string_view lineEnd) {
    std::string line;
    line.reserve(key.size() + value.size() + 3);
    line.append(key).append("=").append(value).append(lineEnd);
    return line;
}

}  // namespace

bool IsWritableSectionName(std::string_view name) {
    return !name.empty() && !HasLineBreakOrNul(name) && !HasBlankAtEitherEnd(name) &&
           name.find(']') == std::string_view::npos;
}

bool IsWritableKeyName(std::string_view key) {
    return !key.empty() && !HasLineBreakOrNul(key) && !HasBlankAtEitherEnd(key) &&
           key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';';
}

bool IsWritableValue(std::string_view value) {
    return !HasLineBreakOrNul(value);
}

void PutKeyValue(IniLineScanner& lines, SplicedCopy& copy, std::string_view section,
                 std::string_view key, std::string_view value) {
    bool inSection = false;
    std::optional<LineTail> after;  // in the section: its last key line, else its section line
    std::optional<LineTail> last;   // the file's last line
    lines.WantKeyDetails(false);
    while (const IniLine* line = lines.Next()) {
        last.emplace(*line);
        if (line->kind == IniLine::Kind::kSection) {
            if (inSection) {
                break;
            }
            inSection = line->NameIs(section);
            lines.WantKeyDetails(inSection);
            if (inSection) {
                after.emplace(*line);
            }
        } else if (inSection && line->kind == IniLine::Kind::kKey) {
            if (line->NameIs(key)) {
                if (line->ValueLength() == value.size() && line->value == value) {
                    return;
                }
                copy.KeepUpTo(line->valueBegin);
                copy.DropUpTo(line->end);
                copy.Insert(value);
                return;
            }
            after.emplace(*line);
        }
    }
    if (lines.Failed()) {
        return;
    }
    const std::string_view lineEnd = lines.LineEnd();
    if (inSection) {
        copy.KeepUpTo(after->next);
        copy.Insert(after->Terminated(lineEnd) + KeyLine(key, value, lineEnd));
        return;
    }
    // A new section at the end of the file, set off by a blank line.
    std::string added;
    if (last) {
        added = last->Terminated(lineEnd);
        if (!last->blank) {
            added.append(lineEnd);
        }
    }
    added.append("[").append(section).append("]").append(lineEnd);
    added.append(KeyLine(key, value, lineEnd));
    copy.KeepUpTo(lines.Position());
    copy.Insert(added);
}

void RemoveSection(IniLineScanner& lines, SplicedCopy& copy, std::string_view section) {
    bool removing = false;
    lines.WantKeyDetails(false);
    while (const IniLine* line = lines.Next()) {
        if (line->kind != IniLine::Kind::kSection) {
            continue;
        }
        const bool named = line->NameIs(section);
        if (named && !removing) {
            copy.KeepUpTo(line->begin);
        } else if (!named && removing) {
            copy.DropUpTo(line->begin);
        }
        removing = named;
    }
    if (removing && !lines.Failed()) {
        copy.DropUpTo(lines.Position());
    }
}

void RemoveKey(IniLineScanner& lines, SplicedCopy& copy, std::string_view section,
               std::string_view key) {
    VisitSectionKeys(lines, section, [&](const IniLine& line) {
        if (line.NameIs(key)) {
            copy.KeepUpTo(line.begin);
            copy.DropUpTo(line.next);
        }
        return true;
    });
}
