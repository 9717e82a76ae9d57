// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/profile.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/strings/exceptions.h"
#include "platform/strings/string_list.h"
#include "platform/strings/text.h"
#include "profile/distinct_names.h"
#include "profile/folded_name_table.h"
#include "profile/ini_text.h"
#include "profile/profile_file.h"

// Every operation reads the file in one pass, holding no more of it than one line keeps, so a file
// of any size reads and writes in bounded memory. What still fails in the course of an operation
// (memory running out, say) never reaches the caller as anything but the operation's own outcome:
// a read gives its default, a write raises "Unable to write to %s".

namespace {

constexpr std::size_t kMaxNameLength = 127;

// The text as a string, those of up to 15 bytes (held in the string itself) copied with fixed
// moves: the compiler's copy of so few bytes of unknown length is a string instruction whose
// start costs more than the whole of such a copy, once every name.
std::string ShortText(std::string_view text) {
    const std::size_t n = text.size();
    if (n > 15) {
        return std::string(text);
    }
    const char* const from = text.data();
    char bytes[16] = {};
    if (n >= 8) {
        std::memcpy(bytes, from, 8);
        std::memcpy(bytes + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(bytes, from, 4);
        std::memcpy(bytes + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        bytes[0] = from[0];
        bytes[n / 2] = from[n / 2];
        bytes[n - 1] = from[n - 1];
    }
    std::string copy(bytes, 15);
    copy.resize(n);
    return copy;
}

// The key names of one section from one reading of the file, each distinct name once (cut to
// 255 characters as listed names are) in the order of first occurrence. Each is kept as the text
// it lists as: the name alone, or, for the lines, name=value with the value a read of the name
// gives. The texts are made straight from the chunk read, so that listing them takes them over
// without another copy. None when the file or the section is missing.
class ListedKeys {
  public:
    enum class Keep { kNames, kLines };

    ListedKeys(const TIniFile& ini, std::string_view section, Keep keep) : keep_(keep) {
        const std::string sectionName = CutText(section, kMaxNameLength);
        DistinctNames names;
        std::size_t compactAt = kFirstCompaction;
        ReadProfileLines(ini.FileName(), [&](IniLineScanner& scanner) {
            VisitSectionKeys(scanner, sectionName, [&](const IniLine& line) {
                const std::string_view name = line.name.substr(0, kMaxTextLength);
                if (keep_ == Keep::kNames) {
                    texts_.push_back(ShortText(name));
                } else if (line.inPlace && name.data() + name.size() + 1 == line.value.data()) {
                    // name=value as it stands in the file (no blanks around the name), in one copy.
                    texts_.emplace_back(name.data(), name.size() + 1 + line.value.size());
                } else {
                    std::string& text = texts_.emplace_back();
                    text.reserve(name.size() + 1 + line.value.size());
                    text.append(name).append(1, '=').append(line.value);
                }
                names.Add(name);
                anyLong_ = anyLong_ || name.size() > kMaxNameLength;
                anyEmptyValue_ = anyEmptyValue_ || line.value.empty();
                if (texts_.size() >= compactAt) {
                    compactAt = NextCompaction(names);
                }
                return true;
            });
        });
        KeepFirstOccurrences(names);
        if (keep_ == Keep::kLines && anyLong_) {
            ReadLongNamesByTheirPrefix();
        }
    }
    ListedKeys(const ListedKeys&) = delete;
    ListedKeys& operator=(const ListedKeys&) = delete;

    std::size_t Count() const { return texts_.size(); }
    // A name holds no "=": the name of a line is the text before its first one.
    std::string_view NameAt(std::size_t i) const {
        const std::string_view text = texts_[i];
        return text.substr(0, std::min(text.find('='), text.size()));
    }
    // Kept as lines: whether the name's value is not empty, so that it lists as a line. Only a
    // text ending in "=" can be a name with an empty value.
    bool GivesLine(std::size_t i) const {
        const std::string& text = texts_[i];
        return text.back() != '=' || text.size() > NameAt(i).size() + 1;
    }
    const std::string& TextAt(std::size_t i) const { return texts_[i]; }

    // The names, once each, in order.
    std::vector<std::string> Names() const {
        if (keep_ == Keep::kNames) {
            return texts_;
        }
        std::vector<std::string> names;
        names.reserve(texts_.size());
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            names.emplace_back(NameAt(i));
        }
        return names;
    }
    // The texts given up: the names, or the lines with a value.
    std::vector<std::string> Take() && {
        // A long name may read the empty value of its prefix's name.
        if (keep_ == Keep::kLines && (anyEmptyValue_ || anyLong_)) {
            std::size_t count = 0;
            for (std::size_t i = 0; i < texts_.size(); ++i) {
                if (GivesLine(i)) {
                    if (count != i) {
                        texts_[count] = std::move(texts_[i]);
                    }
                    ++count;
                }
            }
            texts_.resize(count);
        }
        return std::move(texts_);
    }

  private:
    // Repeated names are dropped as the reading goes, each time the names kept have grown
    // fourfold, so that a section repeating a few names endlessly holds no more than a few.
    static constexpr std::size_t kFirstCompaction = 64 * 1024;

    // Drops the repeats where they could be many, and says when to look again: once the names
    // kept have grown fourfold past those known to be distinct. Where no more than half the names
    // can be repeats, dropping them would not halve what is kept, and is left for later.
    std::size_t NextCompaction(DistinctNames& names) {
        const std::size_t mayRepeat = names.RepeatsAtMost();
        if (2 * mayRepeat > texts_.size()) {
            KeepFirstOccurrences(names);
            return std::max(kFirstCompaction, 4 * texts_.size());
        }
        return std::max(kFirstCompaction, 4 * (texts_.size() - mayRepeat));
    }

    // Drops every name but the first of each, with the texts of those dropped.
    void KeepFirstOccurrences(DistinctNames& names) {
        const std::vector<std::size_t> repeats =
            names.Repeats([&](std::size_t i) { return NameAt(i); });
        if (repeats.empty()) {
            return;
        }
        std::size_t count = 0;
        std::size_t next = 0;  // the next repeat to drop
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            if (next < repeats.size() && repeats[next] == i) {
                ++next;
            } else {
                if (count != i) {
                    texts_[count] = std::move(texts_[i]);
                }
                ++count;
            }
        }
        texts_.resize(count);
        names.Drop(repeats);
    }

    // A read looks a name up by its first 127 characters: a longer listed name reads the value
    // of the listed name of exactly those, if there is one, and is empty otherwise.
    void ReadLongNamesByTheirPrefix() {
        const auto isLong = [&](std::size_t i) { return NameAt(i).size() > kMaxNameLength; };
        std::vector<std::pair<std::size_t, std::string>> readLines;
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            if (isLong(i)) {
                readLines.emplace_back(i, std::string());
            }
        }
        if (readLines.empty()) {
            return;
        }
        FoldedNameTable<std::string_view> byName(texts_.size());
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            const std::string_view name = NameAt(i);
            byName.Add(name, std::string_view(texts_[i]).substr(name.size() + 1));
        }
        for (auto& [i, line] : readLines) {
            const std::string_view name = NameAt(i);
            const auto* key = byName.Find(name.substr(0, kMaxNameLength));
            const std::string_view value = key ? key->value : std::string_view();
            line.reserve(name.size() + 1 + value.size());
            line.append(name).append(1, '=').append(value);
        }
        // Only now: the table's views point into the texts.
        for (auto& [i, line] : readLines) {
            texts_[i] = std::move(line);
        }
    }

    Keep keep_;
    std::vector<std::string> texts_;
    bool anyLong_ = false;        // a name longer than a read looks at
    bool anyEmptyValue_ = false;  // a key line of the section had an empty value
};

// Writes refuse what would not read back as itself or would touch another line: a line break or
// NUL anywhere, a key holding "=" or beginning with "[" or ";", blanks at either end of a name
// (the reader drops them), an empty name, a section name holding "]".
void CheckWritable(const TIniFile& ini, std::string_view section, std::string_view key,
                   std::string_view value) {
    if (!IsWritableSectionName(section) || !IsWritableKeyName(key) || !IsWritableValue(value)) {
        ThrowUnableToWrite(ini.FileName());
    }
}

// A write's own failure passes as it is; any other ends it as a failed write.
template <typename Write>
void AsProfileWrite(const TIniFile& ini, Write write) {
    try {
        write();
    } catch (const Exception&) {
        throw;
    } catch (const std::exception&) {
        ThrowUnableToWrite(ini.FileName());
    }
}

// A read whose own failure (memory running out, say) leaves out what it could not read; an
// error of the list it fills passes as it is.
template <typename Read>
void WithoutReadFailure(Read read) {
    try {
        read();
    } catch (const Exception&) {
        throw;
    } catch (const std::exception&) {
        // Reading never fails: what could not be read is not there.
    }
}

// A sorted list refuses having its lines replaced; it is refused whole, before anything.
void CheckLinesList(const TStringList& list) {
    if (list.Sorted()) {
        throw EStringListError(kSortedListError);
    }
}

// What reading each listed name back on its own would give: the value of the first line of the
// name (looked up, as a read does, by its first 127 characters), each name once, in the order
// of first occurrence.
void FillSectionLines(ListedKeys&& keys, TStringList& list) {
    if (list.Count() == 0) {
        list.AddStrings(std::move(keys).Take());
        return;
    }
    // The list's own lines with an "=", by the text before it: such a line is replaced in place
    // by its name's new line, or deleted when the name's value is empty. Names are distinct, so
    // a line added here is never looked up again.
    const std::vector<std::string> held = list.Items();
    std::vector<std::optional<std::string>> replaced(held.size());
    std::vector<bool> deleted(held.size(), false);
    FoldedNameTable<std::size_t> heldLineOfName(held.size());
    for (std::size_t i = 0; i < held.size(); ++i) {
        const std::size_t equals = held[i].find('=');
        if (equals != std::string::npos) {
            heldLineOfName.Add(std::string_view(held[i]).substr(0, equals), i);
        }
    }
    std::vector<std::string> added;
    for (std::size_t k = 0; k < keys.Count(); ++k) {
        const auto line = heldLineOfName.Find(keys.NameAt(k));
        if (line != nullptr) {
            if (keys.GivesLine(k)) {
                replaced[line->value] = keys.TextAt(k);
            } else {
                deleted[line->value] = true;
            }
        } else if (keys.GivesLine(k)) {
            added.push_back(keys.TextAt(k));
        }
    }
    list.Clear();
    list.Reserve(static_cast<int>(held.size() + added.size()));
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (!deleted[i]) {
            list.Add(replaced[i] ? std::move(*replaced[i]) : held[i]);
        }
    }
    for (std::string& entry : added) {
        list.Add(std::move(entry));
    }
}

}  // namespace

std::unique_ptr<TIniFile> OpenProfile(const std::string& fileName) {
    return std::make_unique<TIniFile>(fileName);
}

std::string ReadProfileText(const TIniFile& ini, std::string_view section, std::string_view key,
                            std::string_view defaultText) {
    try {
        const std::string sectionName = CutText(section, kMaxNameLength);
        const std::string keyName = CutText(key, kMaxNameLength);
        std::optional<std::string> value;
        ReadProfileLines(ini.FileName(), [&](IniLineScanner& lines) {
            VisitSectionKeys(lines, sectionName, [&](const IniLine& line) {
                if (!line.NameIs(keyName)) {
                    return true;
                }
                value = line.value;  // a line keeps the first 255 characters of its value
                return false;
            });
        });
        if (value) {
            return *value;
        }
    } catch (const std::exception&) {
        // Reading never fails: what could not be read is not there.
    }
    return std::string(defaultText);
}

std::vector<std::string> ReadProfileTexts(const TIniFile& ini, std::span<const TProfileKey> keys) {
    std::vector<std::optional<std::string>> values(keys.size());
    try {
        std::vector<std::string> sections;
        std::vector<std::string> names;
        for (const TProfileKey& key : keys) {
            sections.push_back(CutText(key.Section, kMaxNameLength));
            names.push_back(CutText(key.Key, kMaxNameLength));
        }
        // Each key is read from the first section of its name, as a read of it alone does.
        std::vector<bool> sectionSeen(keys.size(), false);
        std::size_t open = keys.size();
        ReadProfileLines(ini.FileName(), [&](IniLineScanner& lines) {
            std::vector<std::size_t> inSection;  // the keys of the section the lines are in
            lines.WantKeyDetails(false);
            while (open > 0) {
                const IniLine* line = lines.Next();
                if (line == nullptr) {
                    break;
                }
                if (line->kind == IniLine::Kind::kSection) {
                    // Keys not found in their section's first occurrence are not there.
                    for (const std::size_t k : inSection) {
                        open -= values[k] ? 0 : 1;
                    }
                    inSection.clear();
                    for (std::size_t k = 0; k < keys.size(); ++k) {
                        if (!sectionSeen[k] && line->NameIs(sections[k])) {
                            sectionSeen[k] = true;
                            inSection.push_back(k);
                        }
                    }
                    lines.WantKeyDetails(!inSection.empty());
                } else if (line->kind == IniLine::Kind::kKey) {
                    for (const std::size_t k : inSection) {
                        if (!values[k] && line->NameIs(names[k])) {
                            values[k] = line->value;
                            --open;
                        }
                    }
                }
            }
        });
    } catch (const std::exception&) {
        // Reading never fails: what could not be read is not there.
    }
    std::vector<std::string> texts;
    texts.reserve(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        texts.push_back(values[k] ? std::move(*values[k]) : std::string(keys[k].Default));
    }
    return texts;
}

std::int32_t ProfileInteger(std::string text, std::int32_t defaultValue) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.replace(0, 2, "$");
    }
    return TryStrToInt(text).value_or(defaultValue);
}

std::int32_t ReadProfileInteger(const TIniFile& ini, std::string_view section, std::string_view key,
                                std::int32_t defaultValue) {
    return ProfileInteger(ReadProfileText(ini, section, key, ""), defaultValue);
}

void WriteProfileText(const TIniFile& ini, std::string_view section, std::string_view key,
                      std::string_view value) {
    AsProfileWrite(ini, [&] {
        const std::string sectionName = CutText(section, kMaxNameLength);
        const std::string keyName = CutText(key, kMaxNameLength);
        CheckWritable(ini, sectionName, keyName, value);
        EditProfileFile(ini.FileName(), [&](IniLineScanner& lines, SplicedCopy& copy) {
            PutKeyValue(lines, copy, sectionName, keyName, value);
        });
    });
}

void WriteProfileInteger(const TIniFile& ini, std::string_view section, std::string_view key,
                         std::int32_t value) {
    WriteProfileText(ini, section, key, IntToStr(value));
}

void ReadSectionNames(const TIniFile& ini, std::string_view section, TStrings& list) {
    // The names, each once, in the order of first occurrence, with the list's own Add.
    WithoutReadFailure(
        [&] { list.AddStrings(ListedKeys(ini, section, ListedKeys::Keep::kNames).Take()); });
}

void ReadSectionLines(const TIniFile& ini, std::string_view section, TStringList& list) {
    CheckLinesList(list);
    WithoutReadFailure(
        [&] { FillSectionLines(ListedKeys(ini, section, ListedKeys::Keep::kLines), list); });
}

void ReadSectionNamesAndLines(const TIniFile& ini, std::string_view section, TStrings& names,
                              TStringList& lines) {
    std::optional<ListedKeys> keys;
    WithoutReadFailure([&] { keys.emplace(ini, section, ListedKeys::Keep::kLines); });
    if (keys) {
        WithoutReadFailure([&] { names.AddStrings(keys->Names()); });
    }
    CheckLinesList(lines);
    if (keys) {
        WithoutReadFailure([&] { FillSectionLines(std::move(*keys), lines); });
    }
}

// Erasing a section, or deleting a key, that the file does not hold writes nothing and is no
// failure.
void EraseProfileSection(const TIniFile& ini, std::string_view section) {
    AsProfileWrite(ini, [&] {
        const std::string sectionName = CutText(section, kMaxNameLength);
        EditProfileFile(ini.FileName(), [&](IniLineScanner& lines, SplicedCopy& copy) {
            RemoveSection(lines, copy, sectionName);
        });
    });
}

void DeleteProfileKey(const TIniFile& ini, std::string_view section, std::string_view key) {
    AsProfileWrite(ini, [&] {
        const std::string sectionName = CutText(section, kMaxNameLength);
        const std::string keyName = CutText(key, kMaxNameLength);
        EditProfileFile(ini.FileName(), [&](IniLineScanner& lines, SplicedCopy& copy) {
            RemoveKey(lines, copy, sectionName, keyName);
        });
    });
}
