// SPDX-License-Identifier: GPL-3.0-or-later
// A line that lies wholly within the chunk read is taken apart where it lies; one across the end
// of a chunk is gathered as it comes. Both ways must read alike, line for line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/chunk_reader.h"
#include "platform/strings/string_list.h"
#include "profile/profile.h"
#include "tests/support/temp_windows_dir.h"

namespace {

using namespace std::string_literals;

const std::string kLongName(300, 'n');
const std::string kLongValue(300, 'v');

// Lines of every kind the reader tells apart, in one section and around it.
const std::string kSection =
    "[ Patterns\t] trailing text\r\n"
    "  Name One = value with blanks \r\n"
    "name one=second line of Name One\r\n"
    "Empty=\r\n"
    "empty=later value of Empty\r\n"
    "Trail=ends in =\r\n"
    "; Comment=not a key\r\n"
    "=no name\r\n"
    "no equals sign\r\n"
    "Nul\0Name=1\r\n"s
    "NulValue=va\0lue\r\n"s
    "Cr\rInside=x\ry\r\n"
    "  \t\r\n"
    "Tab\tName\t=\tv\t\n"
    "Equals=a=b\r\n" +
    kLongName + "=long name\r\n" + "LongValue=" + kLongValue + "\r\n" +
    "[Other]\r\n"
    "Name One=other section\r\n"
    "[patterns]\r\n"
    "Late=second section of the name\r\n";

struct Reading {
    std::vector<std::string> names;
    std::vector<std::string> lines;
    std::vector<std::string> texts;

    bool operator==(const Reading&) const = default;
};

Reading ReadAll() {
    const auto ini = OpenProfile("control.ini");
    Reading reading;
    TStringList names;
    TStringList lines;
    ReadSectionNamesAndLines(*ini, "Patterns", names, lines);
    reading.names = names.Items();
    reading.lines = lines.Items();
    for (const char* key : {"Name One", "Empty", "NulValue", "Cr\rInside", "Tab\tName", "Equals",
                            "LongValue", "Late", "no equals sign", "Trail"}) {
        reading.texts.push_back(ReadProfileText(*ini, "Patterns", key, "(default)"));
    }
    return reading;
}

TEST(LinesInPlace, ReadAsTheSameLinesGatheredAcrossTheEndOfAChunk) {
    TempWindowsDir dir;
    dir.Write("control.ini", kSection);
    const Reading inPlace = ReadAll();
    const std::string listedLong = kLongName.substr(0, 255);
    EXPECT_EQ(inPlace.names,
              (std::vector<std::string>{"Name One", "Empty", "Trail", "Cr\rInside", "Tab\tName",
                                        "Equals", listedLong, "LongValue"}));
    EXPECT_EQ(inPlace.lines,
              (std::vector<std::string>{"Name One= value with blanks ",
                                        "Trail=ends in =", "Cr\rInside=x\ry", "Tab\tName=\tv\t",
                                        "Equals=a=b", "LongValue=" + kLongValue.substr(0, 255)}));
    EXPECT_EQ(inPlace.texts,
              (std::vector<std::string>{" value with blanks ", "", "(default)", "x\ry", "\tv\t",
                                        "a=b", kLongValue.substr(0, 255), "(default)", "(default)",
                                        "ends in ="}));
    // The section again after a comment that puts the end of the first chunk at every byte of
    // it, so that each of its lines, line ends, names and values is cut somewhere.
    for (std::size_t into = 1; into < kSection.size(); ++into) {
        SCOPED_TRACE("chunk ends " + std::to_string(into) + " bytes into the section");
        const std::string padding =
            ";" + std::string(ChunkReader::kChunkSize - into - 2, 'c') + "\n";
        dir.Write("control.ini", padding + kSection);
        EXPECT_EQ(ReadAll(), inPlace);
    }
}

// What a section reads as, the first and last few listed names also read on their own.
Reading ReadSection(const std::string& section) {
    const auto ini = OpenProfile("control.ini");
    Reading reading;
    TStringList names;
    TStringList lines;
    ReadSectionNamesAndLines(*ini, section, names, lines);
    reading.names = names.Items();
    reading.lines = lines.Items();
    for (std::size_t n = 0; n < reading.names.size(); ++n) {
        if (n < 4 || n + 4 >= reading.names.size()) {
            reading.texts.push_back(ReadProfileText(*ini, section, reading.names[n], "(default)"));
        }
    }
    // The names and the lines read apart give the same as read together.
    TStringList namesAlone;
    TStringList linesAlone;
    ReadSectionNames(*ini, section, namesAlone);
    ReadSectionLines(*ini, section, linesAlone);
    EXPECT_EQ(namesAlone.Items(), reading.names);
    EXPECT_EQ(linesAlone.Items(), reading.lines);
    return reading;
}

// Keys enough to fill a chunk, so that what follows them lies in a later chunk than what comes
// before; with the names and lines they read as.
struct Filler {
    std::string text;
    std::vector<std::string> names, lines;
};

Filler KeysFillingAChunk() {
    Filler filler;
    for (int i = 0; filler.text.size() <= ChunkReader::kChunkSize; ++i) {
        filler.names.push_back("Filler" + std::to_string(i));
        filler.lines.push_back(filler.names.back() + "=0 0 0 0 0 0 0 0");
        filler.text += filler.lines.back() + "\r\n";
    }
    return filler;
}

std::vector<std::string> Joined(std::vector<std::string> first,
                                const std::vector<std::string>& middle,
                                const std::vector<std::string>& last) {
    first.insert(first.end(), middle.begin(), middle.end());
    first.insert(first.end(), last.begin(), last.end());
    return first;
}

// A comment line that makes the text after it begin `into` bytes before the end of a chunk.
std::string PaddingBefore(std::size_t into) {
    const std::size_t chunk = ChunkReader::kChunkSize;
    const std::size_t chunks = (into + 2 + chunk - 1) / chunk;
    return ";" + std::string(chunks * chunk - into - 2, 'c') + "\n";
}

TEST(LinesInPlace, EdgesOfAChunkReadAlikeWhereverTheChunkEnds) {
    const std::string longLine = "Huge=" + std::string(ChunkReader::kChunkSize + 100, 'h');
    const Filler filler = KeysFillingAChunk();
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> names, lines;
    };
    const Case cases[] = {
        {"no final line end", "[Patterns]\r\nA=1\r\nB=2", {"A", "B"}, {"A=1", "B=2"}},
        {"a CR closing the file", "[Patterns]\r\nA=1\r\nB=2\r", {"A", "B"}, {"A=1", "B=2"}},
        {"an empty section", "[Patterns]\r\n[Next]\r\nA=1\r\n", {}, {}},
        {"an empty section closing the file", "[Other]\r\nA=1\r\n[Patterns]", {}, {}},
        {"NULs in lines among others",
         "[Patterns]\r\nA=\0\r\nB=2\r\nC\0=3\r\nD=4\r\n\0\r\nE=5"s,
         {"B", "D", "E"},
         {"B=2", "D=4", "E=5"}},
        {"a line longer than a chunk",
         "[Patterns]\r\n" + longLine + "\r\nAfter=1\r\n",
         {"Huge", "After"},
         {"Huge=" + std::string(255, 'h'), "After=1"}},
        // The first line of each name counts, an empty value included.
        {"names repeated a chunk later",
         "[Patterns]\r\nDup=first\r\nBlank=\r\n" + filler.text +
             "DUP=second\r\nblank=late\r\nLast=1\r\n",
         Joined({"Dup", "Blank"}, filler.names, {"Last"}),
         Joined({"Dup=first"}, filler.lines, {"Last=1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWindowsDir dir;
        dir.Write("control.ini", c.file);
        const Reading whole = ReadSection("Patterns");
        EXPECT_EQ(whole.names, c.names);
        EXPECT_EQ(whole.lines, c.lines);
        // The chunk's end at each of the first and last bytes of the file, and around the end of
        // a line longer than a chunk.
        std::vector<std::size_t> ends;
        for (std::size_t into = 1; into < c.file.size() && into <= 64; ++into) {
            ends.push_back(into);
            ends.push_back(c.file.size() - into);
        }
        if (const std::size_t longEnd = c.file.find("\r\nAfter"); longEnd != std::string::npos) {
            for (std::size_t into = longEnd - 2; into < longEnd + 3; ++into) {
                ends.push_back(into);
            }
        }
        for (const std::size_t into : ends) {
            SCOPED_TRACE("chunk ends " + std::to_string(into) + " bytes into the file");
            dir.Write("control.ini", PaddingBefore(into) + c.file);
            EXPECT_EQ(ReadSection("Patterns"), whole);
        }
    }
}

}  // namespace
