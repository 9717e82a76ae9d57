// SPDX-License-Identifier: GPL-3.0-or-later
#include "profile/ini_lines.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool HasNul(std::string_view text) {
    return std::memchr(text.data(), '\0', text.size()) != nullptr;
}

// Where the text's blanks at either end begin and end (names are short: plain loops).
std::size_t FirstNotBlank(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return i;
}

std::size_t EndWithoutBlanks(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) {
        --end;
    }
    return end;
}

}  // namespace

IniLineScanner::IniLineScanner(int fd) : reader_(fd) {}

// True while bytes of the current chunk are left; the byte-order mark is passed over here.
bool IniLineScanner::NextChunk() {
    if (started_ && used_ < chunk_.Length()) {
        return true;
    }
    const auto chunk = reader_.Next();
    if (!chunk) {
        return false;
    }
    chunk_ = *chunk;
    masks_.Classify(chunk_.bytes);
    used_ = 0;
    nulAt_ = 0;
    FindNulFrom(0);
    if (!started_) {
        started_ = true;
        if (chunk_.offset == 0 && chunk_.bytes.starts_with(kByteOrderMark)) {
            used_ = kByteOrderMark.size();
            position_ = used_;
            line_.begin = position_;
            return NextChunk();
        }
    }
    return true;
}

// The helpers of a line are made part of this, once for every line: their calls, and the fields
// they set and read back through memory, cost more than their own work.
[[gnu::flatten]] const IniLine* IniLineScanner::Next() {
    if (ended_) {
        return nullptr;
    }
    // Nearly every line lies wholly within the chunk: it ends at the next LF of its masks.
    if (used_ < chunk_.bytes.size()) {
        if (const std::size_t lf = masks_.FindLineEnd(used_); lf != LineMasks::npos) {
            return LineInChunk(lf);
        }
    }
    StartLine(false);
    state_ = State::kLeading;
    pendingBlanks_.clear();
    pendingBlanksCut_ = false;
    pendingCr_ = false;
    name_.clear();
    value_.clear();
    bool seen = false;  // any byte of this line
    while (NextChunk()) {
        // Nearly every line lies wholly within one chunk: it is taken apart where it lies, its
        // name and value left in the chunk. Only a line across chunks is gathered as it comes.
        const bool wholeInChunk = !seen;
        seen = true;
        if (chunk_.bytes.empty()) {
            // A hole: zero bytes, which make the line no section or key.
            if (pendingCr_) {
                pendingCr_ = false;
                Feed("\r", position_ - 1);
            }
            state_ = State::kOther;
            position_ += chunk_.holeLength - used_;
            used_ = chunk_.holeLength;
            continue;
        }
        const std::string_view data = chunk_.bytes.substr(used_);
        if (pendingCr_) {
            if (data.front() == '\n') {
                used_ += 1;
                position_ += 1;
                return FinishFed(position_ - 2, position_, true);
            }
            pendingCr_ = false;
            Feed("\r", position_ - 1);
        }
        if (const std::size_t found = masks_.FindLineEnd(used_); found != LineMasks::npos) {
            const std::size_t length = found - used_;
            if (wholeInChunk) {
                return LineInChunk(found);
            }
            std::string_view text = data.substr(0, length);
            if (text.ends_with('\r')) {
                text.remove_suffix(1);
            }
            Feed(text, position_);
            const std::uint64_t end = position_ + text.size();
            position_ += length + 1;
            used_ += length + 1;
            return FinishFed(end, position_, true);
        }
        // The line goes on in the next chunk. A CR at the end of this one may be the first half
        // of its line end, so it waits for the byte after it.
        std::string_view text = data;
        if (text.ends_with('\r')) {
            text.remove_suffix(1);
            pendingCr_ = true;
        }
        Feed(text, position_);
        position_ += data.size();
        used_ += data.size();
    }
    ended_ = true;
    if (!seen) {
        return nullptr;
    }
    // A CR closing the file belongs to the line end.
    return FinishFed(pendingCr_ ? position_ - 1 : position_, position_, false);
}

// The line's fields as for a line of no kind, beginning at the position reached. Set one by one:
// assigning a whole new line is a string instruction with a slow start, once every line.
void IniLineScanner::StartLine(bool inPlace) {
    line_.kind = IniLine::Kind::kOther;
    line_.begin = position_;
    line_.valueBegin = 0;
    line_.name = {};
    line_.nameCut = false;
    line_.value = {};
    line_.blank = false;
    line_.endsWithLf = false;
    line_.inPlace = inPlace;
}

// The line from the chunk's byte `used_` to its LF at `lf`, taken apart where it lies.
IniLine* IniLineScanner::LineInChunk(std::size_t lf) {
    const std::size_t begin = used_;
    const std::size_t end = lf > begin && chunk_.bytes[lf - 1] == '\r' ? lf - 1 : lf;
    const std::uint64_t chunkOffset = position_ - begin;
    StartLine(true);
    state_ = TakeApart(begin, end, chunkOffset);
    position_ = chunkOffset + lf + 1;
    used_ = lf + 1;
    return Finish(chunkOffset + end, position_, true);
}

// The same classification as Feed's for the line's whole text, bytes `begin` to `end` of the
// chunk, its "=" found in the chunk's masks, the name and value left as views of the chunk.
IniLineScanner::State IniLineScanner::TakeApart(std::size_t begin, std::size_t end,
                                                std::uint64_t chunkOffset) {
    const char* const bytes = chunk_.bytes.data();
    std::size_t first = begin;
    while (first < end && IsBlank(bytes[first])) {
        ++first;
    }
    if (first == end) {
        return State::kLeading;
    }
    const char c = bytes[first];
    if (c == ';' || c == '=' || InPlaceHasNul(begin, end)) {
        return State::kOther;
    }
    std::size_t nameBegin = first;
    std::size_t nameEnd = 0;
    State state = State::kValue;
    if (c == '[') {
        const void* close = std::memchr(bytes + first + 1, ']', end - first - 1);
        nameEnd = close ? static_cast<std::size_t>(static_cast<const char*>(close) - bytes) : end;
        nameBegin = first + 1;
        while (nameBegin < nameEnd && IsBlank(bytes[nameBegin])) {
            ++nameBegin;
        }
        state = State::kSectionRest;
    } else {
        const std::size_t equals = masks_.FindEquals(first, end);
        if (equals == LineMasks::npos) {
            return State::kOther;
        }
        nameEnd = equals;
        line_.value =
            std::string_view(bytes + equals + 1, std::min(end - equals - 1, kKeptValueLength));
        line_.valueBegin = chunkOffset + equals + 1;
    }
    while (nameEnd > nameBegin && IsBlank(bytes[nameEnd - 1])) {
        --nameEnd;
    }
    const std::size_t length = nameEnd - nameBegin;
    line_.nameCut = length > kKeptNameLength;
    line_.name = std::string_view(bytes + nameBegin, std::min(length, kKeptNameLength));
    return state;
}

// The first NUL of the chunk from `from` on, or the chunk's end: one search a chunk, instead of
// one a line, where the chunk holds none.
void IniLineScanner::FindNulFrom(std::size_t from) {
    const std::string_view rest = chunk_.bytes.substr(from);
    if (rest.empty()) {  // a hole has no bytes to search, nor an address
        nulAt_ = chunk_.bytes.size();
        return;
    }
    const void* nul = std::memchr(rest.data(), '\0', rest.size());
    nulAt_ = nul ? from + static_cast<std::size_t>(static_cast<const char*>(nul) - rest.data())
                 : chunk_.bytes.size();
}

// Whether the chunk's bytes `begin` to `end` (a line's text) hold a NUL.
bool IniLineScanner::InPlaceHasNul(std::size_t begin, std::size_t end) {
    if (nulAt_ < begin) {
        FindNulFrom(begin);
    }
    return nulAt_ < end;
}

// Classifies the line as its text comes, keeping no more of it than a line keeps.
void IniLineScanner::Feed(std::string_view text, std::uint64_t offset) {
    std::size_t i = 0;
    while (i < text.size()) {
        switch (state_) {
            case State::kOther:
                return;
            case State::kLeading: {
                const char c = text[i];
                if (IsBlank(c)) {
                    ++i;
                } else if (c == '\0' || c == ';' || c == '=') {
                    state_ = State::kOther;  // a NUL, a comment, or a key without a name
                } else if (c == '[') {
                    state_ = State::kSectionName;
                    ++i;
                } else {
                    state_ = State::kKeyName;
                }
                break;
            }
            case State::kSectionName:
            case State::kKeyName: {
                // The name runs to the "]" or "=" that ends it, or on into the next text.
                const char end = state_ == State::kSectionName ? ']' : '=';
                const std::string_view rest = text.substr(i);
                const std::size_t stop = std::min(rest.find(end), rest.size());
                const std::string_view part = rest.substr(0, stop);
                if (HasNul(part)) {
                    state_ = State::kOther;
                    return;
                }
                if (state_ == State::kSectionName || keyDetails_) {
                    FeedName(part);
                }
                i += stop;
                if (stop < rest.size()) {
                    ++i;
                    if (state_ == State::kSectionName) {
                        state_ = State::kSectionRest;
                    } else {
                        state_ = State::kValue;
                        line_.valueBegin = offset + i;
                    }
                }
                break;
            }
            case State::kSectionRest:
                if (HasNul(text.substr(i))) {
                    state_ = State::kOther;
                }
                return;
            case State::kValue: {
                const std::string_view rest = text.substr(i);
                if (HasNul(rest)) {
                    state_ = State::kOther;
                    return;
                }
                if (keyDetails_) {
                    const std::size_t room = kKeptValueLength - value_.size();
                    value_.append(rest.substr(0, std::min(room, rest.size())));
                }
                return;
            }
        }
    }
}

// Blanks inside a name are kept once more of the name follows them; blanks before it are not.
void IniLineScanner::FeedName(std::string_view part) {
    std::size_t length = EndWithoutBlanks(part);
    if (length == 0) {
        KeepPendingBlanks(part);
        return;
    }
    std::string& name = name_;
    if (name.empty()) {
        const std::size_t leading = FirstNotBlank(part);
        part.remove_prefix(leading);
        length -= leading;
    } else if (!line_.nameCut) {
        name.append(pendingBlanks_);
        line_.nameCut = pendingBlanksCut_;
    }
    pendingBlanks_.clear();
    pendingBlanksCut_ = false;
    if (!line_.nameCut) {
        const std::size_t room = kKeptNameLength + 1 - std::min(name.size(), kKeptNameLength + 1);
        name.append(part.substr(0, std::min(length, room)));
        if (name.size() > kKeptNameLength) {
            name.resize(kKeptNameLength);
            line_.nameCut = true;
        }
    }
    KeepPendingBlanks(part.substr(length));
}

void IniLineScanner::KeepPendingBlanks(std::string_view blanks) {
    if (blanks.empty()) {
        return;
    }
    const std::size_t room = kKeptNameLength - std::min(pendingBlanks_.size(), kKeptNameLength);
    pendingBlanks_.append(blanks.substr(0, std::min(room, blanks.size())));
    pendingBlanksCut_ = pendingBlanksCut_ || blanks.size() > room;
}

// Finishes a line gathered across chunks.
IniLine* IniLineScanner::FinishFed(std::uint64_t end, std::uint64_t next, bool lf) {
    line_.name = name_;
    line_.value = value_;
    return Finish(end, next, lf);
}

IniLine* IniLineScanner::Finish(std::uint64_t end, std::uint64_t next, bool lf) {
    line_.end = end;
    line_.next = next;
    line_.endsWithLf = lf;
    switch (state_) {
        case State::kLeading:
            line_.blank = true;
            break;
        case State::kSectionName:
        case State::kSectionRest:
            line_.kind = IniLine::Kind::kSection;
            break;
        case State::kValue:
            line_.kind = IniLine::Kind::kKey;
            break;
        case State::kKeyName:
        case State::kOther:
            break;
    }
    if (firstLine_) {
        firstLine_ = false;
        // Only a line end with its LF: a CR closing the file ends no line of its own.
        if (lf) {
            lineEnd_ = next - end == 2 ? "\r\n" : "\n";
        }
    }
    return &line_;
}
