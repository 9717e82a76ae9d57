#include "profile/profile.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/strings/exceptions.h"
#include "platform/strings/string_list.h"
#include "platform/strings/text.h"
#include "profile/folded_name_table.h"
#include "profile/ini_text.h"
#include "profile/profile_file.h"

namespace {

constexpr std::size_t kMaxNameLength = 127;

// The key names of one section from one reading of the file, each distinct name once (cut to
// 255 characters as listed names are) in the order of first occurrence, with the value of its
// first line. None when the file or the section is missing. Not copied or moved: the views point
// into its own bytes.
class ListedKeys {
  public:
    ListedKeys(const TIniFile& ini, std::string_view section)
        : section_(CutText(section, kMaxNameLength)) {
        auto bytes = ReadProfileFile(ini.FileName());
        if (!bytes) {
            return;
        }
        bytes_ = std::move(*bytes);
        // The file's line count bounds the section's, so the table never has to grow.
        names_.emplace(static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.end(), '\n')) +
                       1);
        VisitSectionKeys(bytes_, section_, [this](const IniLine& line) {
            names_->Add(line.name.substr(0, kMaxTextLength), line.value);
            return true;
        });
    }
    ListedKeys(const ListedKeys&) = delete;
    ListedKeys& operator=(const ListedKeys&) = delete;

    using Name = FoldedNameTable<std::string_view>::Entry;
    const std::vector<Name>& Names() const {
        static const std::vector<Name> none;
        return names_ ? names_->Entries() : none;
    }

    // What a read of the listed name gives: the value of the first line of the key named by its
    // first 127 characters, cut to 255. For a name no longer than that, its own first value.
    std::string_view ValueOf(const Name& listed) {
        if (listed.name.size() <= kMaxNameLength) {
            return listed.value.substr(0, kMaxTextLength);
        }
        if (!fullNames_) {
            fullNames_.emplace(Names().size());
            VisitSectionKeys(bytes_, section_, [this](const IniLine& line) {
                fullNames_->Add(line.name, line.value);
                return true;
            });
        }
        const auto* key = fullNames_->Find(listed.name.substr(0, kMaxNameLength));
        return key ? key->value.substr(0, kMaxTextLength) : std::string_view();
    }

  private:
    std::string section_;
    std::string bytes_;
    std::optional<FoldedNameTable<std::string_view>> names_;
    std::optional<FoldedNameTable<std::string_view>> fullNames_;  // only for names over 127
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

}  // namespace

std::unique_ptr<TIniFile> OpenProfile(const std::string& fileName) {
    return std::make_unique<TIniFile>(fileName);
}

std::string ReadProfileText(const TIniFile& ini, std::string_view section, std::string_view key,
                            std::string_view defaultText) {
    const auto bytes = ReadProfileFile(ini.FileName());
    if (!bytes) {
        return std::string(defaultText);
    }
    const std::string keyName = CutText(key, kMaxNameLength);
    std::optional<std::string> value;
    VisitSectionKeys(*bytes, CutText(section, kMaxNameLength), [&](const IniLine& line) {
        if (!SameText(line.name, keyName)) {
            return true;
        }
        value = CutText(line.value);
        return false;
    });
    return value ? *value : std::string(defaultText);
}

std::int32_t ReadProfileInteger(const TIniFile& ini, std::string_view section, std::string_view key,
                                std::int32_t defaultValue) {
    std::string text = ReadProfileText(ini, section, key, "");
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.replace(0, 2, "$");
    }
    return TryStrToInt(text).value_or(defaultValue);
}

void WriteProfileText(const TIniFile& ini, std::string_view section, std::string_view key,
                      std::string_view value) {
    const std::string sectionName = CutText(section, kMaxNameLength);
    const std::string keyName = CutText(key, kMaxNameLength);
    CheckWritable(ini, sectionName, keyName, value);
    EditProfileFile(ini.FileName(), [&](std::string_view current) -> std::optional<std::string> {
        return WithKeyValue(current, sectionName, keyName, value);
    });
}

void WriteProfileInteger(const TIniFile& ini, std::string_view section, std::string_view key,
                         std::int32_t value) {
    WriteProfileText(ini, section, key, IntToStr(value));
}

void ReadSectionNames(const TIniFile& ini, std::string_view section, TStrings& list) {
    const ListedKeys keys(ini, section);
    std::vector<std::string> names;
    names.reserve(keys.Names().size());
    for (const ListedKeys::Name& listed : keys.Names()) {
        names.emplace_back(listed.name);
    }
    list.AddStrings(names);
}

void ReadSectionLines(const TIniFile& ini, std::string_view section, TStringList& list) {
    // A sorted list refuses having its lines replaced; it is refused whole, before anything.
    if (list.Sorted()) {
        throw EStringListError(kSortedListError);
    }
    // One reading of the file gives what reading each listed name back on its own would give:
    // the value of the first line of the name (looked up, as a read does, by its first 127
    // characters), each name once, in the order of first occurrence.
    ListedKeys keys(ini, section);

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
        const auto line = heldLineOfName.Find(listed.name);
        std::string entry;
        if (!value.empty()) {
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

// Erasing a section, or deleting a key, that the file does not hold writes nothing and is no
// failure.
void EraseProfileSection(const TIniFile& ini, std::string_view section) {
    const std::string sectionName = CutText(section, kMaxNameLength);
    EditProfileFile(ini.FileName(),
                    [&](std::string_view current) { return WithoutSection(current, sectionName); });
}

void DeleteProfileKey(const TIniFile& ini, std::string_view section, std::string_view key) {
    const std::string sectionName = CutText(section, kMaxNameLength);
    const std::string keyName = CutText(key, kMaxNameLength);
    EditProfileFile(ini.FileName(), [&](std::string_view current) {
        return WithoutKey(current, sectionName, keyName);
    });
}
