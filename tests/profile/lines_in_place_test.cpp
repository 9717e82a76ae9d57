// SPDX-License-Identifier: GPL-3.0-or-later
// A line that lies wholly within the chunk read is taken apart where it lies; one across the end
// of a chunk is gathered as it comes. Both ways must read alike, line for line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/chunk_reader.h"
#include "platform/strings/string_list.h"
#include "profile/profile.h"
#include "support/temp_windows_dir.h"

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
                            "LongValue", "Late", "no equals sign"}) {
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
              (std::vector<std::string>{"Name One", "Empty", "Cr\rInside", "Tab\tName", "Equals",
                                        listedLong, "LongValue"}));
    EXPECT_EQ(inPlace.lines,
              (std::vector<std::string>{"Name One= value with blanks ", "Cr\rInside=x\ry",
                                        "Tab\tName=\tv\t", "Equals=a=b",
                                        "LongValue=" + kLongValue.substr(0, 255)}));
    EXPECT_EQ(inPlace.texts, (std::vector<std::string>{
                                 " value with blanks ", "", "(default)", "x\ry", "\tv\t", "a=b",
                                 kLongValue.substr(0, 255), "(default)", "(default)"}));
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

}  // namespace
