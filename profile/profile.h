// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TStrings;
class TStringList;

// A profile object holds only the name of its file, as opened ("win.ini"); every operation reads
// or writes the file afresh in the profile directory.
class TIniFile {
  public:
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& FileName() const { return fileName_; }

  private:
    std::string fileName_;
};

// Never fails and touches no file.
std::unique_ptr<TIniFile> OpenProfile(const std::string& fileName);

std::string ReadProfileText(const TIniFile& ini, std::string_view section, std::string_view key,
                            std::string_view defaultText);
std::int32_t ReadProfileInteger(const TIniFile& ini, std::string_view section, std::string_view key,
                                std::int32_t defaultValue);

// A key to read along with others, and what it reads as when the file does not hold it.
struct TProfileKey {
    std::string_view Section;
    std::string_view Key;
    std::string_view Default;
};
// What ReadProfileText gives for each key, in order, from one reading of the file.
std::vector<std::string> ReadProfileTexts(const TIniFile& ini, std::span<const TProfileKey> keys);
// A value's text as ReadProfileInteger reads it ("0x" or "$" hexadecimal).
std::int32_t ProfileInteger(std::string text, std::int32_t defaultValue);

// Throw Exception "Unable to write to <file name>" on failure, leaving the file as it was.
void WriteProfileText(const TIniFile& ini, std::string_view section, std::string_view key,
                      std::string_view value);
void WriteProfileInteger(const TIniFile& ini, std::string_view section, std::string_view key,
                         std::int32_t value);

// Appends every key name of the section, in file order, with the list's own Add.
void ReadSectionNames(const TIniFile& ini, std::string_view section, TStrings& list);
// Fills the (unsorted) list with one line name=value per distinct key with a non-empty value.
void ReadSectionLines(const TIniFile& ini, std::string_view section, TStringList& list);
// Both of the above from one reading of the file: the names into `names`, then the lines into
// `lines`, as the two calls one after the other give them.
void ReadSectionNamesAndLines(const TIniFile& ini, std::string_view section, TStrings& names,
                              TStringList& lines);

void EraseProfileSection(const TIniFile& ini, std::string_view section);
// Takes every line of `key` out of the section and keeps all other lines as they are, in one
// replacement of the file. Same failure as WriteProfileText.
void DeleteProfileKey(const TIniFile& ini, std::string_view section, std::string_view key);

// The name and value parts of a catalogue line name=value.
std::string TextBefore(std::string_view S, char Sep);
std::string TextAfter(std::string_view S, char Sep);
// TextAfter as a view into S.
std::string_view TextAfterView(std::string_view S, char Sep);
// The name of the first catalogue line name=value whose value is exactly `value`.
std::optional<std::string> NameOfValue(const TStringList& lines, std::string_view value);
