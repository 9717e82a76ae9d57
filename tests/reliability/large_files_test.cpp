// SPDX-License-Identifier: GPL-3.0-or-later
// Files far beyond what the programs ever write themselves: a 10 MB win.ini, names and values of
// 300 characters, a catalogue of 10,000 patterns, a binary control.ini. Reads give what they
// always give, and a write changes only the line it writes.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/strings/string_list.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// `file` with the text at `offset` (of the length of `old`) replaced by `replacement`, after
// checking that `old` stands there.
std::string Replaced(const std::string& file, const std::string& old,
                     const std::string& replacement) {
    const std::size_t at = file.find(old);
    EXPECT_NE(at, std::string::npos) << old;
    std::string result = file;
    return result.replace(at, old.size(), replacement);
}

std::string FontName(int i) {
    return "Font number " + std::to_string(100000 + i) + " (TrueType)";
}

TEST(LargeFiles, ATenMegabyteWinIniReadsAndWritesLineByLine) {
    std::string file = "[windows]\r\nBorderWidth=3\r\nCursorBlinkRate=530\r\n\r\n[fonts]\r\n";
    int fonts = 0;
    while (file.size() < 10 * 1024 * 1024) {
        file += FontName(fonts) + "=FONT" + std::to_string(fonts) + ".FOT\r\n";
        ++fonts;
    }
    file += "\r\n[Desktop]\r\nPattern=170 85 170 85 170 85 170 85\r\nTileWallPaper=1\r\n";
    TempWindowsDir dir;
    dir.Write("win.ini", file);
    const auto ini = OpenProfile(kWinIni);

    EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, ""),
              "170 85 170 85 170 85 170 85");
    EXPECT_EQ(ReadProfileInteger(*ini, kDesktopSection, kTileWallPaperKey, 0), 1);
    EXPECT_EQ(ReadProfileInteger(*ini, kWindowsSection, kCursorBlinkRateKey, 0), 530);
    EXPECT_EQ(ReadProfileText(*ini, "fonts", FontName(fonts / 2), ""),
              "FONT" + std::to_string(fonts / 2) + ".FOT");
    TStringList names;
    ReadSectionNames(*ini, "fonts", names);
    ASSERT_EQ(names.Count(), fonts);
    EXPECT_EQ(names[fonts - 1], FontName(fonts - 1));

    struct Write {
        std::string section, key, value, oldLine, newLine;
    };
    const Write writes[] = {
        {kDesktopSection, kPatternKey, "0 0 0 0 0 0 0 0", "Pattern=170 85 170 85 170 85 170 85\r\n",
         "Pattern=0 0 0 0 0 0 0 0\r\n"},
        {kWindowsSection, kCursorBlinkRateKey, "1200", "CursorBlinkRate=530\r\n",
         "CursorBlinkRate=1200\r\n"},
        // A new key of the big section goes after its last key.
        {"fonts", "Added", "ADDED.FOT", "\r\n\r\n[Desktop]",
         "\r\nAdded=ADDED.FOT\r\n\r\n[Desktop]"},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.key);
        const std::string before = dir.Read("win.ini");
        WriteProfileText(*ini, write.section, write.key, write.value);
        EXPECT_EQ(dir.Read("win.ini"), Replaced(before, write.oldLine, write.newLine));
        EXPECT_EQ(ReadProfileText(*ini, write.section, write.key, ""), write.value);
    }

    // Erasing the big section leaves the rest byte for byte.
    const std::string before = dir.Read("win.ini");
    EraseProfileSection(*ini, "fonts");
    const std::size_t fontsAt = before.find("[fonts]");
    EXPECT_EQ(dir.Read("win.ini"),
              before.substr(0, fontsAt) + before.substr(before.find("[Desktop]")));
}

TEST(LargeFiles, NamesAndValuesOf300CharactersAreCutAsReadsAndWritesCutThem) {
    const std::string section300(300, 'S'), key300(300, 'K'), value300(300, 'v');
    const std::string section127(127, 'S'), key127(127, 'K');
    TempWindowsDir dir;
    const auto ini = OpenProfile(kControlIni);
    WriteProfileText(*ini, section300, key300, value300);
    // Stored under the first 127 characters of each name, the value as written.
    EXPECT_EQ(dir.Read("control.ini"),
              "[" + section127 + "]\r\n" + key127 + "=" + value300 + "\r\n");
    for (const std::string& section : {section300, section127}) {
        for (const std::string& key : {key300, key127}) {
            EXPECT_EQ(ReadProfileText(*ini, section, key, ""), std::string(255, 'v'));
        }
    }
    TStringList names, lines;
    ReadSectionNames(*ini, section300, names);
    ReadSectionLines(*ini, section300, lines);
    EXPECT_EQ(names.Items(), (std::vector<std::string>{key127}));
    EXPECT_EQ(lines.Items(), (std::vector<std::string>{key127 + "=" + std::string(255, 'v')}));

    // A 300-character name in the file is listed cut to 255 and cannot be read by any key,
    // which is cut to 127 first.
    dir.Write("control.ini", "[Patterns]\r\n" + key300 + "=found\r\n");
    TStringList longNames, longLines;
    ReadSectionNames(*ini, kPatternsSection, longNames);
    ReadSectionLines(*ini, kPatternsSection, longLines);
    EXPECT_EQ(longNames.Items(), (std::vector<std::string>{std::string(255, 'K')}));
    EXPECT_EQ(longLines.Count(), 0);
    EXPECT_EQ(ReadProfileText(*ini, kPatternsSection, key300, "(None)"), "(None)");
}

TEST(LargeFiles, ACatalogueOf10000PatternsListsReadsAndWritesThemAll) {
    std::string file = "[Patterns]\n";
    std::vector<std::string> names, lines;
    for (int i = 0; i < 10000; ++i) {
        names.push_back("Pattern " + std::to_string(i));
        lines.push_back(names.back() + "=" + std::to_string(i % 256) + " 0 0 0 0 0 0 0");
        file += lines.back() + "\n";
    }
    file += "\n[current]\ncolor schemes=Windows Default\n";
    TempWindowsDir dir;
    dir.Write("control.ini", file);
    const auto ini = OpenProfile(kControlIni);

    TStringList listed, read;
    ReadSectionNames(*ini, kPatternsSection, listed);
    ReadSectionLines(*ini, kPatternsSection, read);
    EXPECT_EQ(listed.Items(), names);
    EXPECT_EQ(read.Items(), lines);
    EXPECT_EQ(ReadProfileText(*ini, kPatternsSection, "pattern 9999", ""), "15 0 0 0 0 0 0 0");

    // Change (another letter case) replaces one line in its place; Add puts a line at the end.
    WriteProfileText(*ini, kPatternsSection, "PATTERN 5000", "255 255 255 255 255 255 255 255");
    WriteProfileText(*ini, kPatternsSection, "Newest", "1 2 3 4 5 6 7 8");
    std::string expected = Replaced(file, "\nPattern 5000=136 0 0 0 0 0 0 0\n",
                                    "\nPattern 5000=255 255 255 255 255 255 255 255\n");
    expected = Replaced(expected, "\n\n[current]", "\nNewest=1 2 3 4 5 6 7 8\n\n[current]");
    EXPECT_EQ(dir.Read("control.ini"), expected);

    // Remove: the section erased and the kept lines written back, here the first hundred.
    EraseProfileSection(*ini, kPatternsSection);
    EXPECT_EQ(dir.Read("control.ini"), "[current]\ncolor schemes=Windows Default\n");
    for (int i = 0; i < 100; ++i) {
        WriteProfileText(*ini, kPatternsSection, names[static_cast<std::size_t>(i)],
                         lines[static_cast<std::size_t>(i)].substr(
                             names[static_cast<std::size_t>(i)].size() + 1));
    }
    TStringList kept;
    ReadSectionLines(*ini, kPatternsSection, kept);
    EXPECT_EQ(kept.Items(), std::vector<std::string>(lines.begin(), lines.begin() + 100));
}

TEST(LargeFiles, ABinaryControlIniGivesDefaultsAndKeepsItsBytesThroughWrites) {
    // Random bytes without "P" or "p", so that no [Patterns] can turn up by chance; NUL, CR,
    // LF, "[", "]" and "=" all occur.
    std::mt19937 random(20240601);
    std::string binary;
    while (binary.size() < 1024 * 1024) {
        const char byte = static_cast<char>(random());
        if (byte != 'P' && byte != 'p') {
            binary += byte;
        }
    }
    TempWindowsDir dir;
    dir.Write("control.ini", binary);
    const auto ini = OpenProfile(kControlIni);

    TStringList names, lines;
    names.Add("held");
    ReadSectionNames(*ini, kPatternsSection, names);
    ReadSectionLines(*ini, kPatternsSection, lines);
    EXPECT_EQ(names.Items(), (std::vector<std::string>{"held"}));
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_EQ(ReadProfileText(*ini, kPatternsSection, "Boxes", "(None)"), "(None)");
    EXPECT_EQ(ReadProfileInteger(*ini, kPatternsSection, "Boxes", 75), 75);

    WriteProfileText(*ini, kPatternsSection, "Boxes", "127 65 65 65 65 65 127 0");
    WriteProfileText(*ini, kPatternsSection, "Weave", "136 84 34 69 136 21 34 81");
    const std::string written = dir.Read("control.ini");
    EXPECT_EQ(written.substr(0, binary.size()), binary);
    EXPECT_LT(written.size() - binary.size(), 100u);  // the section and its two lines
    TStringList added;
    ReadSectionLines(*ini, kPatternsSection, added);
    EXPECT_EQ(added.Items(), (std::vector<std::string>{"Boxes=127 65 65 65 65 65 127 0",
                                                       "Weave=136 84 34 69 136 21 34 81"}));

    DeleteProfileKey(*ini, kPatternsSection, "Weave");
    EraseProfileSection(*ini, kPatternsSection);
    const std::string erased = dir.Read("control.ini");
    EXPECT_EQ(erased.substr(0, binary.size()), binary);
    EXPECT_EQ(ReadProfileText(*ini, kPatternsSection, "Boxes", "(None)"), "(None)");
}

}  // namespace
