// SPDX-License-Identifier: GPL-3.0-or-later
// A chunk's line ends and "=" signs are found 64 bytes at a time. Every kernel must give the bits
// a byte-by-byte look gives, and lines must read alike wherever the 64-byte blocks fall in them.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/files/chunk_reader.h"
#include "profile/ini_lines.h"
#include "profile/line_masks.h"
#include "support/temp_windows_dir.h"

namespace {

using namespace std::string_literals;

const char* KernelName(MaskKernel kernel) {
    switch (kernel) {
        case MaskKernel::kPlain:
            return "plain";
        case MaskKernel::kSse2:
            return "SSE2";
        case MaskKernel::kAvx2:
            return "AVX2";
    }
    return "?";
}

TEST(LineMasks, EveryKernelMarksExactlyTheLineEndsAndEqualSignsOfTheText) {
    std::mt19937 random(7);
    const char alphabet[] = {'\n', '=', 'a', '\r', '[', '\0', ';', ' '};
    std::string buffer(400, 'x');
    for (const MaskKernel kernel : AvailableMaskKernels()) {
        SCOPED_TRACE(KernelName(kernel));
        for (std::size_t size = 0; size <= 300; ++size) {
            for (std::size_t start = 0; start < 8; start += 3) {
                // Line ends and "=" just past the text must not be marked.
                for (char& byte : buffer) {
                    byte = random() % 2 == 0 ? '\n' : '=';
                }
                for (std::size_t i = 0; i < size; ++i) {
                    buffer[start + i] = alphabet[random() % sizeof alphabet];
                }
                std::vector<BlockMasks> masks(size / kMaskBlockSize + 1);
                ClassifyBlocks(kernel, buffer.data() + start, size, masks.data());
                std::vector<BlockMasks> expected((size + kMaskBlockSize - 1) / kMaskBlockSize);
                for (std::size_t i = 0; i < size; ++i) {
                    const std::uint64_t bit = std::uint64_t{1} << (i % kMaskBlockSize);
                    const char byte = buffer[start + i];
                    expected[i / kMaskBlockSize].lineEnds |= byte == '\n' ? bit : 0;
                    expected[i / kMaskBlockSize].equals |= byte == '=' ? bit : 0;
                }
                for (std::size_t b = 0; b < expected.size(); ++b) {
                    ASSERT_EQ(masks[b].lineEnds, expected[b].lineEnds)
                        << size << " bytes, block " << b;
                    ASSERT_EQ(masks[b].equals, expected[b].equals) << size << " bytes, block " << b;
                }
            }
        }
    }
}

TEST(LineMasks, SearchesFindWhatTheTextsOwnSearchFindsFromEveryPlace) {
    // Line ends and "=" at the first and last byte of blocks, and the text's last byte.
    std::string text(200, 'k');
    for (const std::size_t at : {0, 1, 62, 63, 64, 65, 127, 128, 150, 199}) {
        text[at] = at % 2 == 0 ? '\n' : '=';
    }
    text[63] = '\n';
    text[64] = '=';
    LineMasks masks;
    // What an earlier, longer text marked must not show through.
    masks.Classify(std::string(600, '='));
    masks.Classify(text);
    const auto found = [](std::size_t at, std::size_t to) {
        return at != std::string::npos && at < to ? at : LineMasks::npos;
    };
    for (std::size_t from = 0; from <= text.size(); ++from) {
        ASSERT_EQ(masks.FindLineEnd(from), found(text.find('\n', from), text.size())) << from;
        for (std::size_t to = from; to <= text.size(); ++to) {
            ASSERT_EQ(masks.FindEquals(from, to), found(text.find('=', from), to))
                << from << " " << to;
        }
    }
    masks.Classify(std::string(70, 'k'));
    EXPECT_EQ(masks.FindLineEnd(0), LineMasks::npos);
    EXPECT_EQ(masks.FindEquals(0, 70), LineMasks::npos);
}

// What the scanner says of a line, its offsets taken from `origin`.
struct ScannedLine {
    IniLine::Kind kind;
    std::uint64_t begin, end, next, valueBegin;
    std::string name, value;
    bool nameCut, blank, endsWithLf;

    bool operator==(const ScannedLine&) const = default;
};

// The lines of the file from `origin` on, as the scanner reads them.
std::vector<ScannedLine> ScanFrom(const std::filesystem::path& file, std::uint64_t origin) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<ScannedLine> lines;
    {
        IniLineScanner scanner(fd);
        while (const IniLine* line = scanner.Next()) {
            if (line->begin < origin) {
                continue;
            }
            const bool key = line->kind == IniLine::Kind::kKey;
            lines.push_back({line->kind, line->begin - origin, line->end - origin,
                             line->next - origin, key ? line->valueBegin - origin : 0,
                             std::string(line->name), std::string(line->value), line->nameCut,
                             line->blank, line->endsWithLf});
        }
    }
    close(fd);
    return lines;
}

// Lines whose line ends, CR LF pairs, "=" and "[" fall on every byte of a 64-byte block as the
// text is moved along, among lines longer than a block.
const std::string kLines =
    "[Section]\r\n"
    "Key=value\r\n"
    "=no name\r\n"
    "[\r\n"
    "a=b\n"
    "  Blank Name\t=\t v \r\n"
    "LongKeyName=" +
    std::string(70, 'v') +
    "\r\n"
    "\r\n"
    "\n"
    "Equals==\r\n"
    "; comment = x\r\n"
    "[Other] tail=\r\n"
    "no equals sign\r\n"
    "Nul=a\0b\r\n"s
    "x=\r\n"
    "Cr=a\rb\r\n" +
    std::string(90, 'w') + "=" + std::string(40, 'z') + "\r\n";

TEST(LineMasks, LinesReadAlikeWhereverTheBlocksFallInThem) {
    using Kind = IniLine::Kind;
    struct Expected {
        Kind kind;
        std::string name;
        std::string value;
    };
    // The text moved on by a comment line of every length, from the file's start and from a
    // block before the end of the first chunk (there a line also runs across the chunk's end).
    for (const std::string& ending :
         {std::string("last=line"), std::string("last=line\r"), std::string("last=line\r\n")}) {
        const std::string text = kLines + ending;
        const std::vector<Expected> expected = {
            {Kind::kSection, "Section", ""},
            {Kind::kKey, "Key", "value"},
            {Kind::kOther, "", ""},
            {Kind::kSection, "", ""},
            {Kind::kKey, "a", "b"},
            {Kind::kKey, "Blank Name", "\t v "},
            {Kind::kKey, "LongKeyName", std::string(70, 'v')},
            {Kind::kOther, "", ""},
            {Kind::kOther, "", ""},
            {Kind::kKey, "Equals", "="},
            {Kind::kOther, "", ""},
            {Kind::kSection, "Other", ""},
            {Kind::kOther, "", ""},
            {Kind::kOther, "", ""},
            {Kind::kKey, "x", ""},
            {Kind::kKey, "Cr", "a\rb"},
            {Kind::kKey, std::string(90, 'w'), std::string(40, 'z')},
            {Kind::kKey, "last", "line"},
        };
        // Where each line's text begins and ends, from a plain split at the LFs.
        struct Span {
            std::size_t begin, end, next;
        };
        std::vector<Span> spans;
        for (std::size_t begin = 0; begin < text.size();) {
            const std::size_t lf = text.find('\n', begin);
            const std::size_t next = lf == std::string::npos ? text.size() : lf + 1;
            std::size_t end = lf == std::string::npos ? text.size() : lf;
            end -= end > begin && text[end - 1] == '\r' ? 1 : 0;
            spans.push_back({begin, end, next});
            begin = next;
        }
        ASSERT_EQ(spans.size(), expected.size());
        for (const std::size_t around : {std::size_t{0}, ChunkReader::kChunkSize - 96}) {
            std::vector<ScannedLine> first;
            for (std::size_t shift = 0; shift < 2 * kMaskBlockSize + 2; ++shift) {
                const std::size_t padding = around + shift + 2;  // with its ";" and LF
                SCOPED_TRACE(std::to_string(padding) + " bytes before, ending " +
                             std::to_string(ending.size()));
                TempWindowsDir dir;
                dir.Write("control.ini", ";" + std::string(padding - 2, 'c') + "\n" + text);
                const std::vector<ScannedLine> lines =
                    ScanFrom(dir.Path() / "control.ini", padding);
                ASSERT_EQ(lines.size(), expected.size());
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    EXPECT_EQ(lines[i].kind, expected[i].kind) << "line " << i;
                    EXPECT_EQ(lines[i].name, expected[i].name) << "line " << i;
                    EXPECT_EQ(lines[i].value, expected[i].value) << "line " << i;
                    EXPECT_EQ(lines[i].begin, spans[i].begin) << "line " << i;
                    EXPECT_EQ(lines[i].end, spans[i].end) << "line " << i;
                    EXPECT_EQ(lines[i].next, spans[i].next) << "line " << i;
                    EXPECT_EQ(lines[i].blank, spans[i].end == spans[i].begin) << "line " << i;
                }
                if (first.empty()) {
                    first = lines;
                } else {
                    ASSERT_EQ(lines, first);
                }
            }
        }
    }
}

}  // namespace
