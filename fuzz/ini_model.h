// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A second, deliberately plain reading of a profile file: a list of lines, each classified on
// its own, and the reads and edits worked out over that list. The fuzz target holds the profile
// operations against it; it shares no code with them.
//
// The reading rules: a line ends at LF, a CR before the LF (or closing the file) is part of the
// line end; a UTF-8 byte-order mark opening the file is no part of any line; a line holding a NUL
// is nothing; a line whose first non-blank character is ";" is a comment and "[" a section line,
// named by what stands before the first "]" without blanks around it; any other line holding "="
// with a non-empty name before it is a key; names are compared with only a to z folded.

struct ModelLine {
    enum class Kind { kOther, kSection, kKey };
    std::string text;  // without its line end
    std::string end;   // "\n", "\r\n", "\r" (a CR closing the file) or "" (no line end)
    Kind kind = Kind::kOther;
    std::string name;   // section or key name
    std::string value;  // key lines: everything after the first "="

    bool Terminated() const { return end == "\n" || end == "\r\n"; }
    bool operator==(const ModelLine& other) const { return text == other.text && end == other.end; }
};

struct ModelFile {
    std::string byteOrderMark;
    std::vector<ModelLine> lines;

    std::string Join() const {
        std::string bytes = byteOrderMark;
        for (const ModelLine& line : lines) {
            bytes += line.text + line.end;
        }
        return bytes;
    }
};

inline bool ModelSameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x + 32);
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y + 32);
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

inline std::string ModelCut(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, limit));
}

inline std::string ModelTrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return "";
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

inline ModelLine ModelClassify(std::string text, std::string end) {
    ModelLine line;
    line.text = std::move(text);
    line.end = std::move(end);
    const std::string& t = line.text;
    if (t.find('\0') != std::string::npos) {
        return line;
    }
    const std::size_t first = t.find_first_not_of(" \t");
    if (first == std::string::npos || t[first] == ';') {
        return line;
    }
    if (t[first] == '[') {
        const std::string rest = t.substr(first + 1);
        line.kind = ModelLine::Kind::kSection;
        line.name = ModelTrimBlanks(rest.substr(0, rest.find(']')));
        return line;
    }
    const std::size_t equals = t.find('=');
    if (equals == std::string::npos || ModelTrimBlanks(t.substr(0, equals)).empty()) {
        return line;
    }
    line.kind = ModelLine::Kind::kKey;
    line.name = ModelTrimBlanks(t.substr(0, equals));
    line.value = t.substr(equals + 1);
    return line;
}

inline ModelFile ModelParse(std::string_view bytes) {
    ModelFile file;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        file.byteOrderMark = "\xEF\xBB\xBF";
        bytes.remove_prefix(3);
    }
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        std::string raw(bytes.substr(0, newline));
        std::string end = newline == std::string_view::npos ? "" : "\n";
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
            end = "\r" + end;
        }
        file.lines.push_back(ModelClassify(std::move(raw), std::move(end)));
        bytes.remove_prefix(newline == std::string_view::npos ? bytes.size() : newline + 1);
    }
    return file;
}

// The first section line of that name, and one past the section's last line.
struct ModelSection {
    std::size_t header;
    std::size_t end;
};

inline std::optional<ModelSection> ModelFindSection(const ModelFile& file, std::string_view name) {
    const auto& lines = file.lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == ModelLine::Kind::kSection && ModelSameText(lines[i].name, name)) {
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != ModelLine::Kind::kSection) {
                ++end;
            }
            return ModelSection{i, end};
        }
    }
    return std::nullopt;
}

inline std::optional<std::size_t> ModelFindKey(const ModelFile& file, const ModelSection& section,
                                               std::string_view key) {
    for (std::size_t i = section.header + 1; i < section.end; ++i) {
        if (file.lines[i].kind == ModelLine::Kind::kKey && ModelSameText(file.lines[i].name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

// What a read of the key gives: names cut to 127, the value to 255; nothing when not found.
inline std::optional<std::string> ModelRead(const ModelFile& file, std::string_view section,
                                            std::string_view key) {
    const auto found = ModelFindSection(file, ModelCut(section, 127));
    if (!found) {
        return std::nullopt;
    }
    const auto line = ModelFindKey(file, *found, ModelCut(key, 127));
    if (!line) {
        return std::nullopt;
    }
    return ModelCut(file.lines[*line].value, 255);
}

// The key names of the section, each (cut to 255) once, in the order of first occurrence.
inline std::vector<std::string> ModelSectionNames(const ModelFile& file, std::string_view section) {
    std::vector<std::string> names;
    const auto found = ModelFindSection(file, ModelCut(section, 127));
    if (!found) {
        return names;
    }
    for (std::size_t i = found->header + 1; i < found->end; ++i) {
        if (file.lines[i].kind != ModelLine::Kind::kKey) {
            continue;
        }
        const std::string name = ModelCut(file.lines[i].name, 255);
        bool held = false;
        for (const std::string& other : names) {
            held = held || ModelSameText(other, name);
        }
        if (!held) {
            names.push_back(name);
        }
    }
    return names;
}

// The lines name=value step by step as they are defined: each listed name read on its own,
// replacing the list's line of that name in place, adding one, or deleting it for an empty value.
inline std::vector<std::string> ModelSectionLines(const ModelFile& file, std::string_view section,
                                                  std::vector<std::string> list) {
    for (const std::string& name : ModelSectionNames(file, section)) {
        const std::string value = ModelRead(file, section, name).value_or("");
        std::optional<std::size_t> held;
        for (std::size_t i = 0; i < list.size() && !held; ++i) {
            const std::size_t equals = list[i].find('=');
            if (equals != std::string::npos && ModelSameText(list[i].substr(0, equals), name)) {
                held = i;
            }
        }
        if (!value.empty()) {
            if (held) {
                list[*held] = name + "=" + value;
            } else {
                list.push_back(name + "=" + value);
            }
        } else if (held) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(*held));
        }
    }
    return list;
}

// Whether key=value can be put into the section so that it reads back as itself and no other
// line is touched (names already cut to 127).
inline bool ModelWritable(std::string_view section, std::string_view key, std::string_view value) {
    const auto plainName = [](std::string_view name) {
        return !name.empty() && name.find_first_of(std::string_view("\r\n\0", 3)) == name.npos &&
               ModelTrimBlanks(name) == name;
    };
    return plainName(section) && section.find(']') == section.npos && plainName(key) &&
           key.find('=') == key.npos && key.front() != '[' && key.front() != ';' &&
           value.find_first_of(std::string_view("\r\n\0", 3)) == value.npos;
}

// The file without every section of that name; nothing when it holds none.
inline std::optional<ModelFile> ModelErase(const ModelFile& file, std::string_view section) {
    ModelFile result;
    result.byteOrderMark = file.byteOrderMark;
    bool inErased = false, erased = false;
    for (const ModelLine& line : file.lines) {
        if (line.kind == ModelLine::Kind::kSection) {
            inErased = ModelSameText(line.name, section);
            erased = erased || inErased;
        }
        if (!inErased) {
            result.lines.push_back(line);
        }
    }
    return erased ? std::optional<ModelFile>(result) : std::nullopt;
}

// The file without the key's lines in the section; nothing when there are none.
inline std::optional<ModelFile> ModelDeleteKey(const ModelFile& file, std::string_view section,
                                               std::string_view key) {
    const auto found = ModelFindSection(file, section);
    if (!found) {
        return std::nullopt;
    }
    ModelFile result;
    result.byteOrderMark = file.byteOrderMark;
    bool deleted = false;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
        const ModelLine& line = file.lines[i];
        if (i > found->header && i < found->end && line.kind == ModelLine::Kind::kKey &&
            ModelSameText(line.name, key)) {
            deleted = true;
        } else {
            result.lines.push_back(line);
        }
    }
    return deleted ? std::optional<ModelFile>(result) : std::nullopt;
}
