// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/chunk_reader.h"
#include "platform/strings/text.h"
#include "profile/line_masks.h"

// A profile file read as lines, one at a time, in bounded memory whatever the size of the file
// or of its lines. The rules of reading (ini_text.cpp says why they are these):
// - A line ends at LF; a CR just before the LF (or at the very end of the file) belongs to the
//   line end. The last line need not have a line end.
// - A UTF-8 byte-order mark at the start of the file is kept and skipped.
// - A line whose first non-blank character is "[" is a section line; the name runs to the first
//   "]" (or the end of the line), blanks around it dropped; anything after the "]" is ignored.
// - A line whose first non-blank character is ";" is a comment.
// - Any other line holding "=" is a key: the name is the text before the first "=" with the
//   blanks (space, tab) around it dropped; the value is everything after the "=" as it stands.
// - Blank lines, lines without "=", lines with an empty name and lines holding a NUL byte are
//   no keys. Lines before the first section belong to none.

// Names are compared at 127 characters at most and listed at 255, values read at 255: a line
// keeps no more of them than that.
inline constexpr std::size_t kKeptNameLength = 256;
inline constexpr std::size_t kKeptValueLength = 255;

struct IniLine {
    enum class Kind { kOther, kSection, kKey };
    Kind kind = Kind::kOther;
    // Offsets into the file.
    std::uint64_t begin = 0;       // first byte of the line's text
    std::uint64_t end = 0;         // one past its last byte, the line end left out
    std::uint64_t next = 0;        // first byte of the next line
    std::uint64_t valueBegin = 0;  // a key line: first byte after its "="
    // Both views are valid until the next line is read.
    std::string_view name;    // section or key name, at most kKeptNameLength bytes of it
    bool nameCut = false;     // the name is longer than that
    std::string_view value;   // a key's value, at most kKeptValueLength bytes of it
    bool blank = false;       // the text is empty or blanks only
    bool endsWithLf = false;  // its line end holds an LF; without one it is the last line
    bool inPlace = false;     // name and value are views of the line's own text in the file

    // The whole name equals `wanted` (letter case aside).
    bool NameIs(std::string_view wanted) const { return !nameCut && SameText(name, wanted); }
    std::uint64_t ValueLength() const { return end - valueBegin; }
    // Closed by a CR alone: the last line of a file that ends in CR.
    bool EndsWithLoneCr() const { return !endsWithLf && next > end; }
};

// The lines of an open regular file, read from its start.
class IniLineScanner {
  public:
    // `fd` of -1: a file that does not exist, which has no lines.
    explicit IniLineScanner(int fd);

    // The next line, valid until the next call; null after the last line or a read error.
    const IniLine* Next();
    // Whether key lines come with their names and values. Without them a key line says only that
    // it is one, which is all a reader needs outside the section it looks for, and is cheaper.
    void WantKeyDetails(bool wanted) { keyDetails_ = wanted; }
    // A read error ended the lines early.
    bool Failed() const { return reader_.Failed(); }
    // How far the lines read reach: after the last line, the file's size.
    std::uint64_t Position() const { return position_; }
    // The line end lines added to the file take: the file's own (that of its first line, when it
    // holds an LF), else CRLF, as the platform's own files have. Known once a line was read.
    std::string_view LineEnd() const { return lineEnd_; }

  private:
    enum class State { kLeading, kSectionName, kSectionRest, kKeyName, kValue, kOther };

    bool NextChunk();
    void StartLine(bool inPlace);
    IniLine* LineInChunk(std::size_t lf);
    State TakeApart(std::size_t begin, std::size_t end, std::uint64_t chunkOffset);
    void FindNulFrom(std::size_t from);
    bool InPlaceHasNul(std::size_t begin, std::size_t end);
    void Feed(std::string_view text, std::uint64_t offset);
    void FeedName(std::string_view part);
    void KeepPendingBlanks(std::string_view blanks);
    IniLine* FinishFed(std::uint64_t end, std::uint64_t next, bool lf);
    IniLine* Finish(std::uint64_t end, std::uint64_t next, bool lf);

    ChunkReader reader_;
    ChunkReader::Chunk chunk_;
    LineMasks masks_;        // the chunk's line ends and "=" signs
    std::size_t used_ = 0;   // bytes of the chunk gone through
    std::size_t nulAt_ = 0;  // the chunk's first NUL at or after the last one looked for from
    bool started_ = false;   // the first chunk was read
    bool ended_ = false;
    std::uint64_t position_ = 0;
    bool pendingCr_ = false;  // the last byte fed was held back: a CR that may end the line
    State state_ = State::kLeading;
    // A line that runs across chunks is gathered here as it comes, no more of it than it keeps.
    std::string name_;
    std::string value_;
    std::string pendingBlanks_;      // blanks in a name, kept only if more of the name follows
    bool pendingBlanksCut_ = false;  // more of them than a name keeps
    bool keyDetails_ = true;
    bool firstLine_ = true;
    std::string_view lineEnd_ = "\r\n";
    IniLine line_;
};
