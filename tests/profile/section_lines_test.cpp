// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/strings/exceptions.h"
#include "platform/strings/string_list.h"
#include "platform/strings/text.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// The lines of a section gathered one name at a time, each value read back on its own: the
// result that reading the file once must equal.
void ReadSectionLinesNameByName(const TIniFile& ini, std::string_view section, TStringList& list) {
    // The names go into a list of their own, because the caller's list changes while they are
    // worked through.
    TStringList names;
    ReadSectionNames(ini, section, names);
    for (int n = 0; n < names.Count(); ++n) {
        const std::string name = names[n];
        // With an empty default, a key without a value and a key that is not found look the same,
        // and both take the removing branch below.
        const std::string value = ReadProfileText(ini, section, name, "");
        int held = -1;
        // The search starts afresh for each name, since an earlier Add or Delete may have moved
        // the lines. It stops at the first match, so a second line of the same name in the list is
        // left alone. A line without an equals sign never matches.
        for (int i = 0; i < list.Count() && held < 0; ++i) {
            const std::string line = list[i];
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos && SameText(line.substr(0, equals), name)) {
                held = i;
            }
        }
        if (!value.empty()) {
            if (held >= 0) {
                // The line keeps its place but takes the file's spelling of the name: BOXES=old
                // becomes Boxes=127 65 65 65 65 65 127 0.
                list.Put(held, name + "=" + value);
            } else {
                list.Add(name + "=" + value);
            }
        } else if (held >= 0) {
            list.Delete(held);
        }
    }
}

// Of the seven lines in Patterns that are not blank, four give a name: the second boxes repeats
// one, the comment holds an equals sign without being a key, and the odd line has none. Blank has
// a name but no value, which separates listing names from listing lines.
const std::string kCatalogue =
    "[Patterns]\r\n"
    "(None)=(None)\r\n"
    "Boxes=127 65 65 65 65 65 127 0\r\n"
    "Blank=\r\n"
    "boxes=second line of Boxes\r\n"
    "Weave=136 84 34 69 136 21 34 81\r\n"
    "; Comment=not a key\r\n"
    "Odd line\r\n"
    "\r\n"
    "[Desktop]\r\n"
    "Pattern=(None)\r\n";

TEST(ReadSectionNames, ListsEachNameOnceInFileOrderAndAppends) {
    TempWindowsDir dir;
    dir.Write("control.ini", kCatalogue);
    const auto ini = OpenProfile(kControlIni);
    TStringList names;
    names.Add("already here");
    ReadSectionNames(*ini, kPatternsSection, names);
    EXPECT_EQ(names.Items(),
              (std::vector<std::string>{"already here", "(None)", "Boxes", "Blank", "Weave"}));
    ReadSectionNames(*ini, kPatternsSection, names);
    // Repeats are dropped within one reading but not against what the list already holds: 1 + 4 +
    // 4 = 9.
    EXPECT_EQ(names.Count(), 9);
}

TEST(ReadSectionNames, UsesTheListsOwnAdd) {
    TempWindowsDir dir;
    dir.Write("control.ini", kCatalogue);
    TStringList sorted;
    sorted.SetSorted(true);
    // Zigzag is added first and must still end up last, which happens only if the names go in
    // through the sorted list's own ordering.
    sorted.Add("Zigzag");
    ReadSectionNames(*OpenProfile(kControlIni), kPatternsSection, sorted);
    EXPECT_EQ(sorted.Items(),
              (std::vector<std::string>{"(None)", "Blank", "Boxes", "Weave", "Zigzag"}));
}

TEST(ReadSectionNames, AMissingFileOrSectionAddsNothing) {
    TempWindowsDir dir;
    TStringList names;
    names.Add("kept");
    ReadSectionNames(*OpenProfile(kControlIni), kPatternsSection, names);
    // The first read had no file at all; this one has a file without the section.
    dir.Write("control.ini", "[Other]\nk=v\n");
    ReadSectionNames(*OpenProfile(kControlIni), kPatternsSection, names);
    EXPECT_EQ(names.Items(), (std::vector<std::string>{"kept"}));
}

TEST(ReadSectionNames, ListsEveryNameHoweverManyBytesTheyTake) {
    TempWindowsDir dir;
    std::string file = "[Patterns]\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
        // Starting at 100000 keeps the numbers at six digits, so each name has 21 characters, or
        // 22 with a terminator: 22,000 bytes for the thousand.
        expected.push_back("Pattern number " + std::to_string(100000 + i));
        file += expected.back() + "=0 0 0 0 0 0 0 0\n";
    }
    dir.Write("control.ini", file);
    TStringList names;
    ReadSectionNames(*OpenProfile(kControlIni), kPatternsSection, names);
    EXPECT_EQ(names.Items(), expected);  // about 22,000 bytes of names
}

// Names of every length a name is copied by pieces at, each byte of them different, and values
// that follow at once, so that a copy taking a byte too many or too few shows.
TEST(ReadSectionNames, NamesOfEveryShortLengthComeBackByteForByte) {
    TempWindowsDir dir;
    std::string file = "[Patterns]\n";
    std::vector<std::string> expected;
    std::vector<std::string> lines;
    for (std::size_t length = 1; length <= 33; ++length) {
        std::string name;
        for (std::size_t i = 0; i < length; ++i) {
            // Steps of 7 through 26 letters repeat a letter only after 26 places, so a shifted or
            // doubled byte shows. Adding the length gives neighbouring names different starts:
            // length 1 gives B, length 2 gives CJ.
            name += static_cast<char>('A' + (length + i * 7) % 26);
        }
        expected.push_back(name);
        lines.push_back(name + "=v" + std::to_string(length));
        file += lines.back() + "\n";
    }
    dir.Write("control.ini", file);
    const auto ini = OpenProfile(kControlIni);
    TStringList names;
    ReadSectionNames(*ini, kPatternsSection, names);
    EXPECT_EQ(names.Items(), expected);
    TStringList bothNames;
    TStringList bothLines;
    ReadSectionNamesAndLines(*ini, kPatternsSection, bothNames, bothLines);
    EXPECT_EQ(bothNames.Items(), expected);
    EXPECT_EQ(bothLines.Items(), lines);
}

// A section far longer than the names it repeats: names come back once, in the order of their
// first lines and with their values, however often and in whatever case they are repeated, and
// new names among the repeats keep their places.
TEST(ReadSectionNames, ManyRepeatsOfNamesGiveEachNameOnceWithItsFirstValue) {
    struct Case {
        const char* what;
        int lines;
        std::function<std::string(int)> nameOfLine;
    };
    const auto cased = [](std::string name, bool upper) {
        for (char& ch : name) {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF.
            ch = upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        }
        return name;
    };
    const Case cases[] = {
        {"three names over and over", 200000,
         [&](int i) { return cased("Name" + std::to_string(i % 3), i / 3 % 2 == 1); }},
        {"new names between repeats of three", 200000,
         [&](int i) {
             return i % 2 == 0 ? cased("Rep" + std::to_string(i / 2 % 3), i % 4 == 0)
                               : "Name" + std::to_string(i);
         }},
        {"40,000 names, each again and again", 150000,
         [&](int i) { return cased("Name" + std::to_string(i % 40000), i / 40000 % 2 == 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWindowsDir dir;
        std::string file = "[Patterns]\n";
        std::vector<std::string> expectedNames, expectedLines;
        std::set<std::string> seen;  // in capitals
        for (int i = 0; i < c.lines; ++i) {
            const std::string name = c.nameOfLine(i);
            file += name + "=" + std::to_string(i) + "\n";
            // The set compares in capitals, and insert reports true just for the first sight of a
            // name, so the expected lists keep that line's spelling and number.
            if (seen.insert(cased(name, true)).second) {
                expectedNames.push_back(name);
                expectedLines.push_back(name + "=" + std::to_string(i));
            }
        }
        dir.Write("control.ini", file);
        TStringList names, lines;
        ReadSectionNamesAndLines(*OpenProfile(kControlIni), kPatternsSection, names, lines);
        EXPECT_EQ(names.Items(), expectedNames);
        EXPECT_EQ(lines.Items(), expectedLines);
    }
}

TEST(ReadSectionNames, CutsAListedNameTo255Characters) {
    TempWindowsDir dir;
    // Listing cuts at 255 characters, a longer limit than the 127 used when a key is looked up.
    dir.Write("control.ini", "[Patterns]\n" + std::string(300, 'n') + "=v\n");
    TStringList names;
    ReadSectionNames(*OpenProfile(kControlIni), kPatternsSection, names);
    EXPECT_EQ(names.Items(), (std::vector<std::string>{std::string(255, 'n')}));
}

TEST(ReadSectionLines, GivesOneLinePerNameWithANonEmptyValue) {
    TempWindowsDir dir;
    dir.Write("control.ini", kCatalogue);
    TStringList lines;
    ReadSectionLines(*OpenProfile(kControlIni), kPatternsSection, lines);
    EXPECT_EQ(lines.Items(),
              (std::vector<std::string>{"(None)=(None)", "Boxes=127 65 65 65 65 65 127 0",
                                        "Weave=136 84 34 69 136 21 34 81"}));
}

TEST(ReadSectionLines, EqualsReadingEachNameOnItsOwn) {
    // At 130 characters the name is listed whole but cut when it is looked up, so its value may
    // belong to another line than its own.
    const std::string longName(130, 'L');
    struct Case {
        std::string name, file;
        std::vector<std::string> listBefore;
    };
    // In the second case BOXES=old is replaced where it stands, Blank=goes is removed, and
    // "boxes=second copy" stays because an earlier line matched. The bare Weave has no equals
    // sign, so a full Weave line is added at the end.
    const Case cases[] = {
        {"catalogue into an empty list", kCatalogue, {}},
        {"catalogue into a list holding lines",
         kCatalogue,
         {"BOXES=old", "no equals", "Blank=goes", "Weave", "x=y", "boxes=second copy"}},
        {"a value over 255 characters is cut",
         "[Patterns]\nLong=" + std::string(300, 'v') + "\nShort=s\n",
         {}},
        {"a name over 127 characters reads the key of its first 127",
         "[Patterns]\n" + longName + "=own value\n" + longName.substr(0, 127) + "=prefix value\n" +
             longName + "x=other\n",
         {}},
        {"a name over 255 characters",
         "[Patterns]\n" + std::string(300, 'a') + "=1\n" + std::string(290, 'a') + "=2\n",
         {}},
        {"no such section", "[Other]\nk=v\n", {"k=v"}},
        {"no file", "", {"k=v"}},
    };
    for (const Case& c : cases) {
        TempWindowsDir dir;
        if (!c.file.empty()) {
            dir.Write("control.ini", c.file);
        }
        const auto ini = OpenProfile(kControlIni);
        // Both lists start with the same lines, so any difference afterwards comes from the way of
        // reading.
        TStringList once, byName;
        for (const std::string& line : c.listBefore) {
            once.Add(line);
            byName.Add(line);
        }
        ReadSectionLines(*ini, kPatternsSection, once);
        ReadSectionLinesNameByName(*ini, kPatternsSection, byName);
        EXPECT_EQ(once.Items(), byName.Items()) << c.name;

        // Names and lines from one reading: what the two reads give.
        TStringList names, bothNames, bothLines;
        // The line put in beforehand shows that the names are appended, not put in place of what
        // is there.
        names.Add("held");
        bothNames.Add("held");
        for (const std::string& line : c.listBefore) {
            bothLines.Add(line);
        }
        ReadSectionNames(*ini, kPatternsSection, names);
        ReadSectionNamesAndLines(*ini, kPatternsSection, bothNames, bothLines);
        EXPECT_EQ(bothNames.Items(), names.Items()) << c.name;
        EXPECT_EQ(bothLines.Items(), once.Items()) << c.name;
    }
}

TEST(ReadSectionLines, ASortedListIsRefused) {
    TempWindowsDir dir;
    dir.Write("control.ini", kCatalogue);
    TStringList sorted;
    sorted.SetSorted(true);
    try {
        // The list is empty, so no line would have to be replaced; being sorted is enough for the
        // refusal.
        ReadSectionLines(*OpenProfile(kControlIni), kPatternsSection, sorted);
        ADD_FAILURE() << "a sorted list was filled";
    } catch (const EStringListError& error) {
        EXPECT_EQ(error.Message(), "Operation not allowed on sorted string list");
    }
    // Read with the names, the names come first, as they would from a read of their own.
    TStringList names;
    EXPECT_THROW(
        ReadSectionNamesAndLines(*OpenProfile(kControlIni), kPatternsSection, names, sorted),
        EStringListError);
    EXPECT_EQ(names.Items(), (std::vector<std::string>{"(None)", "Boxes", "Blank", "Weave"}));
    // The error comes before any line is added, though the names have been delivered by then.
    EXPECT_EQ(sorted.Count(), 0);
}

}  // namespace
