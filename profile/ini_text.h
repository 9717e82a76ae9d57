#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A profile file's bytes read as lines, sections and keys, and the edits the profile operations
// make to them. Pure: no file is touched here.

// One line of a profile file. Offsets are into the bytes the line was read from; the views point
// there too, so the bytes must outlive the lines.
struct IniLine {
    enum class Kind { kOther, kSection, kKey };
    Kind kind = Kind::kOther;
    std::size_t begin = 0;       // first byte of the line's text
    std::size_t end = 0;         // one past its last byte, the line end left out
    std::size_t next = 0;        // first byte of the next line
    std::size_t valueBegin = 0;  // a key line: first byte after its "="
    std::string_view name;       // section name or key name, blanks around it dropped
    std::string_view value;      // a key line: everything after the first "=", as it stands
};

// Lines [header, end) of one section: its section line and every line up to the next one.
struct SectionSpan {
    std::size_t header = 0;
    std::size_t end = 0;
};

// Reads the lines of a file's bytes one at a time, keeping none: for reads that look at one
// section only.
class IniLineReader {
  public:
    explicit IniLineReader(std::string_view bytes);
    // The next line; nothing at the end of the bytes.
    std::optional<IniLine> Next();

  private:
    std::string_view bytes_;
    std::size_t position_;
};

// Calls `visit` with each key line of the first section of that name (letter case aside), in
// file order, until it returns false. False when the file holds no such section.
bool VisitSectionKeys(std::string_view bytes, std::string_view section,
                      const std::function<bool(const IniLine&)>& visit);

// Every line of a file's bytes, for the edits.
class IniText {
  public:
    explicit IniText(std::string_view bytes);

    std::string_view Bytes() const { return bytes_; }
    const std::vector<IniLine>& Lines() const { return lines_; }
    // The first section of that name (letter case aside).
    std::optional<SectionSpan> FindSection(std::string_view name) const;
    // The first key line of that name in the section, as an index into Lines().
    std::optional<std::size_t> FindKey(const SectionSpan& section, std::string_view key) const;
    // The file's own line end, taken from its first line; new files get CRLF.
    std::string_view LineEnd() const { return lineEnd_; }

  private:
    std::string_view bytes_;
    std::vector<IniLine> lines_;
    std::string_view lineEnd_;
};

// Whether a name or value written into a file reads back as itself and touches no other line.
bool IsWritableSectionName(std::string_view name);
bool IsWritableKeyName(std::string_view key);
bool IsWritableValue(std::string_view value);

// The bytes with key=value put into the section: the value of the key's first line replaced in
// place, or a new line at the end of the section, or a new section at the end of the file.
// Every other byte is kept. The names and value must be writable (above).
std::string WithKeyValue(std::string_view bytes, std::string_view section, std::string_view key,
                         std::string_view value);
// The bytes without any section of that name; nothing when the file holds none.
std::optional<std::string> WithoutSection(std::string_view bytes, std::string_view section);
// The bytes without any line of the key in the section; nothing when there is no such line.
std::optional<std::string> WithoutKey(std::string_view bytes, std::string_view section,
                                      std::string_view key);
