// SPDX-License-Identifier: GPL-3.0-or-later
// Files are read in chunks; a line, its line end or a name that runs across the end of a chunk
// reads and writes as it would anywhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/files/chunk_reader.h"
#include "platform/strings/string_list.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// A comment line that makes `tail` begin `before` bytes ahead of the end of the first chunk.
std::string Padded(std::size_t before, const std::string& tail) {
    const std::size_t comment = ChunkReader::kChunkSize - before - 2;  // with its "\n" and ";"
    return ";" + std::string(comment, 'c') + "\n" + tail;
}

TEST(ChunkBoundary, LinesAcrossTheEndOfAChunkReadAndWriteAsAnywhereElse) {
    struct Case {
        const char* what;
        std::string tail;
        const char* pattern;     // what [Desktop] Pattern reads as
        std::string afterWrite;  // the tail once Pattern is written as "9"
    };
    const Case cases[] = {
        {"CRLF", "[Desktop]\r\nPattern=1 2\r\nWallpaper=w\r\n", "1 2",
         "[Desktop]\r\nPattern=9\r\nWallpaper=w\r\n"},
        {"a lone CR inside a value", "[Desktop]\r\nPattern=1\r2\r\n", "1\r2",
         "[Desktop]\r\nPattern=9\r\n"},
        {"blanks inside and around names", "[ Desktop\t]\r\n  Pat tern =x\r\nPattern = 5\r\n", " 5",
         "[ Desktop\t]\r\n  Pat tern =x\r\nPattern =9\r\n"},
        {"a CR closing the file", "[Desktop]\r\nPattern=3\r", "3", "[Desktop]\r\nPattern=9\r"},
        {"no final line end", "[Desktop]\nPattern=4", "4", "[Desktop]\nPattern=9"},
        // Added lines take the line end of the file's first line, the padding's.
        {"a key added after a CR closing the file", "[Desktop]\r\nWallpaper=w\r", "(None)",
         "[Desktop]\r\nWallpaper=w\r\nPattern=9\n"},
        {"a NUL in the key's line", std::string("[Desktop]\nPattern=1\0 2\n", 23), "(None)",
         std::string("[Desktop]\nPattern=9\nPattern=1\0 2\n", 33)},
    };
    for (const Case& c : cases) {
        // Every place of the chunk's end across the first line breaks of the tail.
        for (std::size_t before = 1; before <= 24 && before < c.tail.size(); ++before) {
            SCOPED_TRACE(std::string(c.what) + ", chunk ends " + std::to_string(before) +
                         " bytes in");
            TempWindowsDir dir;
            const std::string file = Padded(before, c.tail);
            const std::string head = file.substr(0, file.size() - c.tail.size());
            dir.Write("win.ini", file);
            const auto ini = OpenProfile(kWinIni);
            EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, kNoneMarker), c.pattern);
            WriteProfileText(*ini, kDesktopSection, kPatternKey, "9");
            const std::string after = dir.Read("win.ini");
            EXPECT_TRUE(after.starts_with(head));
            EXPECT_EQ(after.substr(std::min(head.size(), after.size())), c.afterWrite);
        }
    }
}

}  // namespace
