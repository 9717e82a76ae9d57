// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/profile.h"

#include <algorithm>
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
#include "profile/text_arena.h"

// Every operation reads the file in one pass, holding no more of it than one line keeps, so a file
// of any size reads and writes in bounded memory. What still fails in the course of an operation
// (memory running out, say) never reaches the caller as anything but the operation's own outcome:
// a read gives its default, a write raises "Unable to write to %s".

namespace {

constexpr std::size_t kMaxNameLength = 127;

// The key names of one section from one reading of the file, each distinct name once (cut to
// 255 characters as listed names are) in the order of first occurrence, with the value of its
// first line. None when the file or the section is missing.
class ListedKeys {
  public:
    struct Name {
        std::string_view name;
        std::string_view value;
    };

    ListedKeys(const TIniFile& ini, std::string_view section) {
        const std::string sectionName = CutText(section, kMaxNameLength);
        DistinctNames names;
        std::size_t compactAt = kFirstCompaction;
        ReadProfileLines(ini.FileName(), [&](IniLineScanner& scanner) {
            VisitSectionKeys(scanner, sectionName, [&](const IniLine& line) {
                const std::string_view name = line.name.substr(0, kMaxTextLength);
                // Kept as the line its name would list as, so that listing it is one copy.
                const std::string_view kept = texts_.KeepJoined(name, '=', line.value);
                names_.push_back({kept.substr(0, name.size()), kept.substr(name.size() + 1)});
                names.Add(names_.back().name);
                if (names_.size() >= compactAt) {
                    KeepFirstOccurrences(names);
                    compactAt = std::max(kFirstCompaction, 4 * names_.size());
                }
                return true;
            });
        });
        KeepFirstOccurrences(names);
        const bool anyLong = std::any_of(names_.begin(), names_.end(), [](const Name& listed) {
            return listed.name.size() > kMaxNameLength;
        });
        if (anyLong) {
            byName_.emplace(names_.size());
            for (const Name& listed : names_) {
                byName_->Add(listed.name, listed.value);
            }
        }
    }
    ListedKeys(const ListedKeys&) = delete;
    ListedKeys& operator=(const ListedKeys&) = delete;

    const std::vector<Name>& Names() const { return names_; }

    // What a read of the listed name gives: the value of the first line of the key named by its
    // first 127 characters, cut to 255. For a name no longer than that, its own first value; for
    // a longer one, that of the listed name of exactly those 127 characters, if there is one.
    std::string_view ValueOf(const Name& listed) const {
        if (listed.name.size() <= kMaxNameLength) {
            return listed.value;
        }
        const auto* key = byName_->Find(listed.name.substr(0, kMaxNameLength));
        return key ? key->value : std::string_view();
    }

  private:
    // Repeated names are dropped as the reading goes, each time the names kept have grown
    // fourfold, so that a section repeating a few names endlessly holds no more than a few.
    static constexpr std::size_t kFirstCompaction = 64 * 1024;

    // Drops every name but the first of each, with the texts of those dropped.
    void KeepFirstOccurrences(DistinctNames& names) {
        const std::vector<bool> first =
            names.FirstOccurrences([&](std::size_t i) { return names_[i].name; });
        if (std::find(first.begin(), first.end(), false) == first.end()) {
            return;
        }
        TextArena texts;
        std::size_t count = 0;
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (first[i]) {
                const Name& listed = names_[i];
                const std::string_view kept = texts.KeepJoined(listed.name, '=', listed.value);
                names_[count++] = {kept.substr(0, listed.name.size()),
                                   kept.substr(listed.name.size() + 1)};
            }
        }
        names_.resize(count);
        texts_ = std::move(texts);
        names.KeepOnly(first);
    }

    TextArena texts_;  // the names and values the views point to
    std::vector<Name> names_;
    // The listed names, only when one of them is longer than a read looks at.
    std::optional<FoldedNameTable<std::string_view>> byName_;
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

// The listed names, each once, in the order of first occurrence, with the list's own Add.
void AddSectionNames(const ListedKeys& keys, TStrings& list) {
    std::vector<std::string> names;
    names.reserve(keys.Names().size());
    for (const ListedKeys::Name& listed : keys.Names()) {
        names.emplace_back(listed.name);
    }
    list.AddStrings(std::move(names));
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
void FillSectionLines(const ListedKeys& keys, TStringList& list) {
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
    list.Reserve(list.Count() + static_cast<int>(keys.Names().size()));
    for (const ListedKeys::Name& listed : keys.Names()) {
        const std::string_view value = keys.ValueOf(listed);
        const auto line = held.empty() ? nullptr : heldLineOfName.Find(listed.name);
        std::string entry;
        if (value.data() == listed.name.data() + listed.name.size() + 1) {
            // The name's own value, kept right after it and its "=".
            if (!value.empty()) {
                entry.assign(listed.name.data(), listed.name.size() + 1 + value.size());
            }
        } else if (!value.empty()) {
            entry.reserve(listed.name.size() + 1 + value.size());
            entry.append(listed.name).append("=").append(value);
        }
        if (line != nullptr) {
            if (entry.empty()) {
                deleted[line->value] = true;
            } else {
                replaced[line->value] = std::move(entry);
            }
        } else if (!entry.empty()) {
            // Into an empty list straight away; else after the held lines are put back.
            if (held.empty()) {
                list.Add(std::move(entry));
            } else {
                added.push_back(std::move(entry));
            }
        }
    }
    if (!held.empty()) {
        list.Clear();
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (!deleted[i]) {
                list.Add(replaced[i] ? std::move(*replaced[i]) : held[i]);
            }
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
    WithoutReadFailure([&] { AddSectionNames(ListedKeys(ini, section), list); });
}

void ReadSectionLines(const TIniFile& ini, std::string_view section, TStringList& list) {
    CheckLinesList(list);
    WithoutReadFailure([&] { FillSectionLines(ListedKeys(ini, section), list); });
}

void ReadSectionNamesAndLines(const TIniFile& ini, std::string_view section, TStrings& names,
                              TStringList& lines) {
    std::optional<ListedKeys> keys;
    WithoutReadFailure([&] { keys.emplace(ini, section); });
    if (keys) {
        WithoutReadFailure([&] { AddSectionNames(*keys, names); });
    }
    CheckLinesList(lines);
    if (keys) {
        WithoutReadFailure([&] { FillSectionLines(*keys, lines); });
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
