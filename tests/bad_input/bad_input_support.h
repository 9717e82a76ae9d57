// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/application.h"

// Helpers shared by the bad-input window tests: expected file bytes, random binary files, and the
// message boxes a step showed.
namespace bad_input {

// `file` with the one occurrence of `old` replaced by `replacement`; a missing or repeated `old`
// fails the test, since the expected bytes would then mean nothing.
inline std::string ReplacedOnce(const std::string& file, const std::string& old,
                                const std::string& replacement) {
    const std::size_t at = file.find(old);
    EXPECT_NE(at, std::string::npos) << "not in the file: " << old;
    if (at == std::string::npos) {
        return file;
    }
    EXPECT_EQ(file.find(old, at + 1), std::string::npos) << "twice in the file: " << old;
    std::string result = file;
    return result.replace(at, old.size(), replacement);
}

// Random bytes from a fixed seed, NULs, CRs, LFs, "[", "]" and "=" among them.
inline std::string RandomBytes(std::uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// The lines of a text, each without its line end (LF, or CR LF).
inline std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        begin = end + 1;
    }
    return lines;
}

// What writes left after the original bytes of a file: `written` must begin with every byte of
// `original`; the result is the non-blank lines added after them (a writer may set new sections
// apart with a blank line). An original without a final line end gets one first.
inline std::vector<std::string> LinesAddedAfter(const std::string& original,
                                                const std::string& written) {
    EXPECT_GE(written.size(), original.size());
    EXPECT_TRUE(written.compare(0, original.size(), original) == 0)
        << "a byte of the original file was changed";
    std::string tail = written.size() > original.size() ? written.substr(original.size()) : "";
    if (!original.empty() && original.back() != '\n') {
        if (tail.starts_with("\r\n")) {
            tail.erase(0, 2);
        } else if (tail.starts_with("\n")) {
            tail.erase(0, 1);
        } else {
            ADD_FAILURE() << "the last original line did not get a line end";
        }
    }
    std::vector<std::string> lines = LinesOf(tail);
    std::erase(lines, std::string());
    return lines;
}

// The texts of the message boxes captured so far, each checked to be an error report; the
// capture is emptied, so that the next step's messages stand alone.
inline std::vector<std::string> TakeErrors(std::vector<TMessageRecord>& messages) {
    std::vector<std::string> texts;
    for (const TMessageRecord& message : messages) {
        EXPECT_EQ(message.Kind, TMessageKind::Error) << message.Text;
        texts.push_back(message.Text);
    }
    messages.clear();
    return texts;
}

// The conversion error as the error report shows it.
inline std::string NotAnInteger(const std::string& text) {
    return "'" + text + "' is not a valid integer value.";
}

// A win.ini holding every key the Desktop window's OK writes, with the values OK writes back
// when the user changes nothing but the pattern and the tiling, so that an expected file is the
// old one with exactly those lines changed.
inline std::string StoredWinIni(const std::string& pattern) {
    return "[Desktop]\r\n"
           "Pattern=" +
           pattern +
           "\r\n"
           "Wallpaper=(None)\r\n"
           "TileWallPaper=0\r\n"
           "IconSpacing=75\r\n"
           "GridGranularity=0\r\n"
           "IconTitleWrap=1\r\n"
           "\r\n"
           "[windows]\r\n"
           "CursorBlinkRate=530\r\n"
           "BorderWidth=3\r\n"
           "ScreenSaveTimeOut=600\r\n"
           "CoolSwitch=1\r\n";
}

inline std::vector<std::string> SortedBytewise(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace bad_input
