// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/strings/string_list.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_windows_dir.h"

namespace {

using namespace std::string_literals;

// Runs profile writes, section erasures and key deletions on real files and compares the result
// with the expected text, so that a stray change to another line shows as well as a wrong value.
// OpenProfile is given just a file name and still reaches the file in the temporary directory, so
// the TempWindowsDir has to be made first and outlive the calls. This sample has a Boxes key in
// two sections, a comment between keys and a blank line before the next section, which makes a
// misplaced line visible.
const std::string kPatternsFile =
    "[Patterns]\n"
    "Boxes=127 65 65 65 65 65 127 0\n"
    "; a note\n"
    "Weave=136 84 34 69 136 21 34 81\n"
    "\n"
    "[Other]\n"
    "Boxes=stays\n";

TEST(WriteProfileText, PutsTheKeyWhereItBelongs) {
    struct Case {
        std::string name, before, section, key, value, after;
    };
    // A new line takes the line end the file already uses, and a file made from nothing gets CRLF.
    // Critters lands straight after Weave, before the blank line that closes the section. When the
    // last line has no end, one is added first; otherwise k=v and j=w would run together as
    // k=vj=w.
    const Case cases[] = {
        {"existing key in another case keeps its place and spelling", kPatternsFile, "patterns",
         "BOXES", "1 2 3 4 5 6 7 8",
         "[Patterns]\nBoxes=1 2 3 4 5 6 7 8\n; a note\nWeave=136 84 34 69 136 21 34 81\n\n"
         "[Other]\nBoxes=stays\n"},
        {"new key goes after the section's last key", kPatternsFile, "Patterns", "Critters",
         "0 80 114 32 0 5 39 2",
         "[Patterns]\nBoxes=127 65 65 65 65 65 127 0\n; a note\n"
         "Weave=136 84 34 69 136 21 34 81\nCritters=0 80 114 32 0 5 39 2\n\n"
         "[Other]\nBoxes=stays\n"},
        {"new section at the end after a blank line", kPatternsFile, "Desktop", "Pattern", "(None)",
         kPatternsFile + "\n[Desktop]\nPattern=(None)\n"},
        {"new file, CRLF", "", "Desktop", "Pattern", "(None)", "[Desktop]\r\nPattern=(None)\r\n"},
        {"blanks around the name and = are kept", "[A]\n  key = old\n", "A", "key", "new",
         "[A]\n  key =new\n"},
        {"a file without a final line end", "[A]\nk=v", "A", "j", "w", "[A]\nk=v\nj=w\n"},
        {"new section after a file without a final line end", "[A]\nk=v", "B", "j", "w",
         "[A]\nk=v\n\n[B]\nj=w\n"},
        {"empty section: straight after its section line", "[A]\n\n[B]\n", "A", "k", "v",
         "[A]\nk=v\n\n[B]\n"},
        {"the first of two lines of one key", "[A]\nk=1\nK=2\n", "A", "k", "3", "[A]\nk=3\nK=2\n"},
        {"the first of two copies of a section", "[A]\nk=1\n[A]\nk=2\n", "A", "k", "3",
         "[A]\nk=3\n[A]\nk=2\n"},
        {"a value may be empty or padded", "[A]\nk=1\n", "A", "k", " 12 ", "[A]\nk= 12 \n"},
        {"a byte-order mark is kept", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "k", "2",
         "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
    };
    for (const Case& c : cases) {
        TempWindowsDir dir;
        // An empty before means that no file exists at the start, not a file of zero bytes.
        if (!c.before.empty()) {
            dir.Write("control.ini", c.before);
        }
        WriteProfileText(*OpenProfile(kControlIni), c.section, c.key, c.value);
        EXPECT_EQ(dir.Read("control.ini"), c.after) << c.name;
    }
}

TEST(WriteProfileText, EditsAnUpperCaseCrlfFileInPlaceChangingOnlyTheWrittenLine) {
    TempWindowsDir dir;
    const std::string head =
        "[windows]\r\nload=\r\nrun=\r\nBeep=yes\r\nCursorBlinkRate=530\r\n\r\n[Desktop]\r\n"
        "Pattern=(None)\r\n";
    const std::string tail = "TileWallPaper=0\r\nGridGranularity=0\r\n\r\n[fonts]\r\nx=y\r\n";
    dir.Write("WIN.INI", head + "Wallpaper=(None)\r\n" + tail);
    const auto ini = OpenProfile(kWinIni);

    WriteProfileText(*ini, kDesktopSection, kWallpaperKey, "leaves.bmp");
    EXPECT_EQ(dir.Read("WIN.INI"), head + "Wallpaper=leaves.bmp\r\n" + tail);
    // On a file system that tells case apart, a write that missed WIN.INI would leave a second
    // file beside it.
    EXPECT_FALSE(dir.Exists("win.ini"));

    // The section is found whatever its capitals, and its line stays [windows]. BorderWidth goes
    // after CursorBlinkRate, the section's last key, and the wallpaper written before through the
    // same profile is still there.
    WriteProfileInteger(*ini, kWindowsSectionCapitalised, kBorderWidthKey, 5);
    EXPECT_EQ(dir.Read("WIN.INI"),
              "[windows]\r\nload=\r\nrun=\r\nBeep=yes\r\n"
              "CursorBlinkRate=530\r\nBorderWidth=5\r\n\r\n[Desktop]\r\n"
              "Pattern=(None)\r\nWallpaper=leaves.bmp\r\n" +
                  tail);
}

TEST(WriteProfileText, ALongNameIsStoredUnderItsFirst127Characters) {
    TempWindowsDir dir;
    const auto ini = OpenProfile(kControlIni);
    const std::string name(200, 'p');
    WriteProfileText(*ini, kPatternsSection, name, "1 1 1 1 1 1 1 1");
    EXPECT_EQ(dir.Read("control.ini"),
              "[Patterns]\r\n" + std::string(127, 'p') + "=1 1 1 1 1 1 1 1\r\n");
    // Reading cuts the name as writing does, so the 200-character name and its first 127
    // characters both find the one line.
    EXPECT_EQ(ReadProfileText(*ini, kPatternsSection, name, ""), "1 1 1 1 1 1 1 1");
    EXPECT_EQ(ReadProfileText(*ini, kPatternsSection, name.substr(0, 127), ""), "1 1 1 1 1 1 1 1");
}

TEST(WriteProfileInteger, WritesDecimal) {
    TempWindowsDir dir;
    const auto ini = OpenProfile(kWinIni);
    WriteProfileInteger(*ini, kWindowsSection, kCursorBlinkRateKey, -1200);
    WriteProfileInteger(*ini, kDesktopSection, kTileWallPaperKey, 1);
    EXPECT_EQ(dir.Read("win.ini"),
              "[windows]\r\nCursorBlinkRate=-1200\r\n\r\n[Desktop]\r\nTileWallPaper=1\r\n");
    // The default is 0, so -1200 can only have come from the file, sign included.
    EXPECT_EQ(ReadProfileInteger(*ini, kWindowsSection, kCursorBlinkRateKey, 0), -1200);
}

// Writes that would not read back as themselves, or would reach another line, are refused.
TEST(WriteProfileText, RefusesNamesAndValuesThatWouldTouchOtherLines) {
    struct Case {
        std::string section, key, value;
    };
    // A key such as a=b would read back as key a with the value b=1, and one starting with a
    // semicolon as a comment. The s suffix keeps the NUL inside the string; without it the value
    // would end there and the row would test a plain 1. The last name has 128 characters and no
    // blank at either end until it is cut, so the check has to look at the cut name.
    const Case cases[] = {
        {"Patterns", "Evil\n[Desktop]\nPattern", "1"},
        {"Patterns", "Evil", "1\r\nPattern=2"},
        {"Patterns", "Evil", "1\nx"},
        {"Patterns", "Evil", "1\0x"s},
        {"Patterns", "Ev\0il"s, "1"},
        {"Patterns", "a=b", "1"},
        {"Patterns", "[Desktop]", "1"},
        {"Patterns", ";hidden", "1"},
        {"Patterns", " padded", "1"},
        {"Patterns", "padded\t", "1"},
        {"Patterns", "", "1"},
        {"Pat]terns", "k", "1"},
        {"Patterns\n[x", "k", "1"},
        {" Patterns", "k", "1"},
        {"", "k", "1"},
        {"Patterns", std::string(126, 'a') + " b", "1"},  // cut to 127, it ends in a blank
    };
    for (const Case& c : cases) {
        TempWindowsDir dir;
        dir.Write("control.ini", kPatternsFile);
        EXPECT_EQ(ErrorOf([&] {
                      WriteProfileText(*OpenProfile(kControlIni), c.section, c.key, c.value);
                  }),
                  "Unable to write to control.ini")
            << "[" << c.section << "] " << c.key << "=" << c.value;
        // A refusal has to come before anything reaches the file.
        EXPECT_EQ(dir.Read("control.ini"), kPatternsFile);
    }
}

TEST(WriteProfileText, KeepsTheFilesMode) {
    TempWindowsDir dir;
    dir.Write("control.ini", kPatternsFile);
    // A write puts a new file in the old one's place by renaming, so the mode has to be carried
    // over. With the common umask of 022 a new file would get 0644, which differs from 0640.
    std::filesystem::permissions(dir.Path() / "control.ini", std::filesystem::perms(0640));
    WriteProfileText(*OpenProfile(kControlIni), kPatternsSection, "Boxes", "0 0 0 0 0 0 0 0");
    EXPECT_EQ(std::filesystem::status(dir.Path() / "control.ini").permissions(),
              std::filesystem::perms(0640));
}

TEST(WriteProfileText, WritesThroughASymbolicLinkAndKeepsTheLink) {
    TempWindowsDir dir;
    std::filesystem::create_directory(dir.Path() / "real");
    dir.Write("real/settings.ini", "[Desktop]\nPattern=(None)\n");
    // The relative target is resolved from the directory that holds the link. Renaming a new file
    // over win.ini itself would replace the link, so the write has to go to the file it points to.
    std::filesystem::create_symlink("real/settings.ini", dir.Path() / "win.ini");
    WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, "1 2 3 4 5 6 7 8");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "win.ini"));
    EXPECT_EQ(dir.Read("real/settings.ini"), "[Desktop]\nPattern=1 2 3 4 5 6 7 8\n");
}

TEST(EraseProfileSection, RemovesTheSectionAndAllItsLinesOnly) {
    struct Case {
        std::string before, section, after;
    };
    // A section runs from its own line to the next section line, comments and blank lines
    // included, which is why erasing Other leaves the blank line above it. Both [A] and [a] go in
    // the third row, whereas a write changes just the first copy of a section.
    const Case cases[] = {
        {kPatternsFile, "PATTERNS", "[Other]\nBoxes=stays\n"},
        {kPatternsFile, "Other",
         "[Patterns]\nBoxes=127 65 65 65 65 65 127 0\n; a note\n"
         "Weave=136 84 34 69 136 21 34 81\n\n"},
        {"; head\r\n[A]\r\nk=1\r\n[B]\r\nk=2\r\n[a]\r\nk=3", "a", "; head\r\n[B]\r\nk=2\r\n"},
        {kPatternsFile, "Missing", kPatternsFile},
    };
    for (const Case& c : cases) {
        TempWindowsDir dir;
        dir.Write("control.ini", c.before);
        EraseProfileSection(*OpenProfile(kControlIni), c.section);
        EXPECT_EQ(dir.Read("control.ini"), c.after) << c.section;
    }
}

TEST(EraseProfileSection, ThenWritingBackLeavesExactlyThoseLinesInOrder) {
    TempWindowsDir dir;
    dir.Write("control.ini", kPatternsFile);
    const auto ini = OpenProfile(kControlIni);
    EraseProfileSection(*ini, kPatternsSection);
    // The section is gone, so the first write makes it anew and the later keys follow in the order
    // written: Weave now stands before Boxes, the reverse of the starting file.
    for (const char* name : {"Weave", "Boxes", "Zig"}) {
        WriteProfileText(*ini, kPatternsSection, name, std::string(name) + " value");
    }
    TStringList lines;
    ReadSectionLines(*ini, kPatternsSection, lines);
    EXPECT_EQ(lines.Items(), (std::vector<std::string>{"Weave=Weave value", "Boxes=Boxes value",
                                                       "Zig=Zig value"}));
}

TEST(EraseProfileSection, OnAMissingFileCreatesNothing) {
    TempWindowsDir dir;
    EraseProfileSection(*OpenProfile(kControlIni), kPatternsSection);
    EXPECT_FALSE(dir.Exists("control.ini"));
}

TEST(DeleteProfileKey, TakesOutEveryLineOfTheKeyAndKeepsEveryOtherByte) {
    struct Case {
        std::string before, key, after;
    };
    // Boxes stands here three times in its section, in different capitals, once indented and once
    // with no value; deleting takes all three, where a write would change the first.
    const std::string crlf =
        "[Patterns]\r\nBoxes=1\r\n; keep me\r\n  boxes = 2\r\nWeave=3\r\nBOXES=\r\n\r\n"
        "[Other]\r\nBoxes=stays\r\n";
    // The text "keep me" occurs only in a comment, which must not be taken for a key. Deleting B,
    // the unfinished last line, leaves the line end of A=1 in place.
    const Case cases[] = {
        {crlf, "Boxes", "[Patterns]\r\n; keep me\r\nWeave=3\r\n\r\n[Other]\r\nBoxes=stays\r\n"},
        {crlf, "weave",
         "[Patterns]\r\nBoxes=1\r\n; keep me\r\n  boxes = 2\r\nBOXES=\r\n\r\n"
         "[Other]\r\nBoxes=stays\r\n"},
        {"[Patterns]\nA=1\nB=2", "B", "[Patterns]\nA=1\n"},
        {crlf, "Critters", crlf},
        {crlf, "keep me", crlf},
    };
    for (const Case& c : cases) {
        TempWindowsDir dir;
        dir.Write("control.ini", c.before);
        DeleteProfileKey(*OpenProfile(kControlIni), kPatternsSection, c.key);
        EXPECT_EQ(dir.Read("control.ini"), c.after) << c.key;
    }
}

}  // namespace
