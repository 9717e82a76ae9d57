#include "profile/ini_text.h"

#include <algorithm>

#include "platform/strings/text.h"

// How a profile file's text is read, chosen so that files written by the original platform
// (CRLF line ends, upper-case file names, hand-edited lines) read as their owner expects:
// - A line ends at LF; a CR just before the LF (or at the very end of the file) belongs to the
//   line end. The last line need not have a line end. Lines added to a file use the file's own
//   line end (that of its first line); a file created here uses CRLF, as the platform's own do.
// - A UTF-8 byte-order mark at the start of the file is kept and skipped.
// - A line whose first non-blank character is "[" is a section line; the name runs to the first
//   "]" (or the end of the line), blanks around it dropped; anything after the "]" is ignored.
// - A line whose first non-blank character is ";" is a comment.
// - Any other line holding "=" is a key: the name is the text before the first "=" with the
//   blanks (space, tab) around it dropped; the value is everything after the "=" exactly as it
//   stands, blanks and quotation marks included, so that every value written reads back as
//   itself and " 0x1F" keeps its leading blank.
// - Blank lines, lines without "=", lines with an empty name and lines holding a NUL byte are
//   no keys; they are kept as they are. Lines before the first section belong to none.
// - When a section occurs twice, the first one is the one read and written; erasing removes
//   every occurrence.

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNewFileLineEnd = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

void ClassifyLine(std::string_view bytes, IniLine& line) {
    const std::string_view text = bytes.substr(line.begin, line.end - line.begin);
    if (text.find('\0') != std::string_view::npos) {
        return;
    }
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) {
        ++first;
    }
    if (first == text.size() || text[first] == ';') {
        return;
    }
    if (text[first] == '[') {
        const std::string_view rest = text.substr(first + 1);
        line.kind = IniLine::Kind::kSection;
        line.name = TrimBlanks(rest.substr(0, rest.find(']')));
        return;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    const std::string_view name = TrimBlanks(text.substr(0, equals));
    if (name.empty()) {
        return;
    }
    line.kind = IniLine::Kind::kKey;
    line.name = name;
    line.valueBegin = line.begin + equals + 1;
    line.value = text.substr(equals + 1);
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool HasBlankAtEitherEnd(std::string_view text) {
    return !text.empty() && (IsBlank(text.front()) || IsBlank(text.back()));
}

// What ends a file's unterminated last line before a line is added after it. A CR closing the
// file already belongs to that line's end and needs only its LF: a whole line end after it would
// make the CR part of the line's text.
std::string_view LineEndAfter(std::string_view bytes, std::string_view lineEnd) {
    return bytes.ends_with('\r') ? "\n" : lineEnd;
}

}  // namespace

IniLineReader::IniLineReader(std::string_view bytes)
    : bytes_(bytes), position_(bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

std::optional<IniLine> IniLineReader::Next() {
    if (position_ >= bytes_.size()) {
        return std::nullopt;
    }
    IniLine line;
    line.begin = position_;
    const std::size_t newline = bytes_.find('\n', position_);
    line.next = newline == std::string_view::npos ? bytes_.size() : newline + 1;
    line.end = newline == std::string_view::npos ? bytes_.size() : newline;
    if (line.end > line.begin && bytes_[line.end - 1] == '\r') {
        --line.end;
    }
    ClassifyLine(bytes_, line);
    position_ = line.next;
    return line;
}

bool VisitSectionKeys(std::string_view bytes, std::string_view section,
                      const std::function<bool(const IniLine&)>& visit) {
    IniLineReader reader(bytes);
    bool found = false;
    while (const auto line = reader.Next()) {
        if (line->kind == IniLine::Kind::kSection) {
            if (found) {
                return true;
            }
            found = SameText(line->name, section);
        } else if (found && line->kind == IniLine::Kind::kKey && !visit(*line)) {
            return true;
        }
    }
    return found;
}

IniText::IniText(std::string_view bytes) : bytes_(bytes), lineEnd_(kNewFileLineEnd) {
    lines_.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    IniLineReader reader(bytes);
    while (const auto line = reader.Next()) {
        // Only a line end with its LF: a CR closing the file ends no line of its own.
        if (lines_.empty() && line->next > line->end && bytes[line->next - 1] == '\n') {
            lineEnd_ = bytes.substr(line->end, line->next - line->end);
        }
        lines_.push_back(*line);
    }
}

std::optional<SectionSpan> IniText::FindSection(std::string_view name) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].kind != IniLine::Kind::kSection || !SameText(lines_[i].name, name)) {
            continue;
        }
        SectionSpan span{i, i + 1};
        while (span.end < lines_.size() && lines_[span.end].kind != IniLine::Kind::kSection) {
            ++span.end;
        }
        return span;
    }
    return std::nullopt;
}

std::optional<std::size_t> IniText::FindKey(const SectionSpan& section,
                                            std::string_view key) const {
    for (std::size_t i = section.header + 1; i < section.end; ++i) {
        if (lines_[i].kind == IniLine::Kind::kKey && SameText(lines_[i].name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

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

std::string WithKeyValue(std::string_view bytes, std::string_view section, std::string_view key,
                         std::string_view value) {
    const IniText text(bytes);
    const std::string_view lineEnd = text.LineEnd();
    const auto& lines = text.Lines();
    std::string result;
    result.reserve(bytes.size() + section.size() + key.size() + value.size() + 8);

    if (const auto span = text.FindSection(section)) {
        if (const auto found = text.FindKey(*span, key)) {
            const IniLine& line = lines[*found];
            result.append(bytes.substr(0, line.valueBegin));
            result.append(value);
            result.append(bytes.substr(line.end));
            return result;
        }
        // A new key goes after the section's last key, or straight after its section line.
        std::size_t after = span->header;
        for (std::size_t i = span->header + 1; i < span->end; ++i) {
            if (lines[i].kind == IniLine::Kind::kKey) {
                after = i;
            }
        }
        const IniLine& line = lines[after];
        result.append(bytes.substr(0, line.next));
        if (bytes[line.next - 1] != '\n') {
            result.append(LineEndAfter(bytes, lineEnd));
        }
        result.append(key).append("=").append(value).append(lineEnd);
        result.append(bytes.substr(line.next));
        return result;
    }

    // A new section at the end of the file, set off by a blank line.
    result.append(bytes);
    if (!lines.empty()) {
        if (!bytes.ends_with('\n')) {
            result.append(LineEndAfter(bytes, lineEnd));
        }
        const IniLine& last = lines.back();
        if (!TrimBlanks(bytes.substr(last.begin, last.end - last.begin)).empty()) {
            result.append(lineEnd);
        }
    }
    result.append("[").append(section).append("]").append(lineEnd);
    result.append(key).append("=").append(value).append(lineEnd);
    return result;
}

std::optional<std::string> WithoutSection(std::string_view bytes, std::string_view section) {
    const IniText text(bytes);
    const auto& lines = text.Lines();
    std::string result;
    std::size_t copied = 0;
    bool removed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != IniLine::Kind::kSection || !SameText(lines[i].name, section)) {
            continue;
        }
        std::size_t end = i + 1;
        while (end < lines.size() && lines[end].kind != IniLine::Kind::kSection) {
            ++end;
        }
        result.append(bytes.substr(copied, lines[i].begin - copied));
        copied = end < lines.size() ? lines[end].begin : bytes.size();
        removed = true;
        i = end - 1;
    }
    if (!removed) {
        return std::nullopt;
    }
    result.append(bytes.substr(copied));
    return result;
}

std::optional<std::string> WithoutKey(std::string_view bytes, std::string_view section,
                                      std::string_view key) {
    const IniText text(bytes);
    const auto span = text.FindSection(section);
    if (!span) {
        return std::nullopt;
    }
    const auto& lines = text.Lines();
    std::string result;
    std::size_t copied = 0;
    bool removed = false;
    for (std::size_t i = span->header + 1; i < span->end; ++i) {
        if (lines[i].kind == IniLine::Kind::kKey && SameText(lines[i].name, key)) {
            result.append(bytes.substr(copied, lines[i].begin - copied));
            copied = lines[i].next;
            removed = true;
        }
    }
    if (!removed) {
        return std::nullopt;
    }
    result.append(bytes.substr(copied));
    return result;
}
