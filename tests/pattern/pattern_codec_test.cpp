// SPDX-License-Identifier: GPL-3.0-or-later
#include "pattern/pattern_codec.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/strings/exceptions.h"

namespace {

// The eight cells of row r of a pattern value, column 0 first, as "#" (set) and "." (clear).
std::string RowCells(const std::string& value, int r) {
    std::string cells;
    // Each call decodes the row's number again for one column, so an unreadable row throws
    // EConvertError at column 0 and no partial text is returned.
    for (int c = 0; c < 8; ++c) {
        cells += PatternCellIsSet(value, c, r) ? '#' : '.';
    }
    return cells;
}

// Turns a conversion failure into its text so that tests can compare the exact wording. Exceptions
// of other types pass through to the calling test.
std::string ConversionMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const EConvertError& error) {
        return error.Message();
    }
    // Reached when the action did not throw; the text differs from the expected messages, so a
    // missing failure shows up as a mismatch.
    return "no error";
}

TEST(NthToken, SplitsAtEverySeparator) {
    struct Case {
        std::string text;
        std::int16_t n;
        std::string field;
    };
    // Fields count from 0 and adjacent separators enclose an empty one: "1 2  3" splits into "1",
    // "2", "" and "3", which puts the 3 at index 3. An index past the end or below 0 also gives
    // "", so a caller cannot tell a missing field from an empty one.
    const Case cases[] = {
        {"1 2  3", 0, "1"}, {"1 2  3", 1, "2"}, {"1 2  3", 2, ""}, {"1 2  3", 3, "3"},
        {"1 2  3", 4, ""},  {"1 2  3", 99, ""}, {" 1", 0, ""},     {" 1", 1, "1"},
        {"", 0, ""},        {"abc", 0, "abc"},  {"1 2 3 ", 3, ""}, {"1 2", -1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NthToken(c.text, ' ', c.n), c.field) << "'" << c.text << "' field " << c.n;
    }
    EXPECT_EQ(NthToken("a=b=c", '=', 2), "c");
    // A field is cut to 255 characters; here the last 45 of the 300 are dropped.
    EXPECT_EQ(NthToken(std::string(300, 'x'), ' ', 0), std::string(255, 'x'));
}

// A remainder of -1 is written as the character just before '0', which is '/'. For -5 the
// remainders are -1, 0, -1 while the quotient goes -2, -1, 0, giving "/0/". Working on the
// negative number directly also covers INT32_MIN, which has no positive 32-bit counterpart.
TEST(IntToBinText, WritesBaseTwoDigitsWithRemaindersOfTheNumbersSign) {
    struct Case {
        std::int32_t n;
        std::string text;
    };
    const Case cases[] = {
        {0, "0"},
        {1, "1"},
        {2, "10"},
        {5, "101"},
        {255, "11111111"},
        {256, "100000000"},
        {-1, "/"},
        {-2, "/0"},
        {-5, "/0/"},
        {INT32_MAX, std::string(31, '1')},
        {INT32_MIN, "/" + std::string(31, '0')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntToBinText(c.n), c.text) << c.n;
    }
}

// Weights start at 1 on the right and double leftwards, so "90" is 9 * 2 + 0 = 18. Sixteen ones
// add up to 65535, which is -1 in 16 bits, and a 9 put in front of them changes nothing because
// its weight has wrapped to 0.
TEST(BinTextToInt, AddsEachDigitTimesItsWeightIn16BitArithmetic) {
    struct Case {
        std::string text;
        std::int16_t value;
    };
    const Case cases[] = {
        {"", 0},
        {"00000101", 5},
        {"11111111", 255},
        {"10000000", 128},
        {"2", 2},   // a digit other than 0 and 1 counts with its own value
        {"21", 5},  // 2 * 2 + 1
        {"90", 18},
        {"1000000000000000", INT16_MIN},  // weight 32768 wraps to the sign bit
        {"1111111111111111", -1},
        {"10000000000000000", 0},  // the seventeenth character weighs 0
        {"91111111111111111", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BinTextToInt(c.text), c.value) << "'" << c.text << "'";
    }
}

// Characters are converted one at a time, so the message quotes the single offending character and
// a sign is refused even at the front.
TEST(BinTextToInt, ACharacterThatIsNoDigitFailsNamingThatCharacter) {
    EXPECT_EQ(ConversionMessage([] { BinTextToInt("0101x011"); }),
              "'x' is not a valid integer value");
    EXPECT_EQ(ConversionMessage([] { BinTextToInt("1 1"); }), "' ' is not a valid integer value");
    EXPECT_EQ(ConversionMessage([] { BinTextToInt("+1"); }), "'+' is not a valid integer value");
    // Characters past the sixteenth weigh nothing but are still read.
    EXPECT_EQ(ConversionMessage([] { BinTextToInt("a0000000000000000"); }),
              "'a' is not a valid integer value");
}

// Position 0 is the last character. Positions beyond either end read as 0, so a short text behaves
// as if padded with zeros on the left.
TEST(BinDigitAt, ReadsFromTheRightEnd) {
    EXPECT_EQ(BinDigitAt("101", 0), 1);
    EXPECT_EQ(BinDigitAt("101", 1), 0);
    EXPECT_EQ(BinDigitAt("101", 2), 1);
    EXPECT_EQ(BinDigitAt("101", 3), 0);
    EXPECT_EQ(BinDigitAt("101", 255), 0);
    EXPECT_EQ(BinDigitAt("101", -1), 0);
    EXPECT_EQ(BinDigitAt("", 0), 0);
    // The '/' that IntToBinText writes for a remainder of -1 counts as a clear digit.
    EXPECT_EQ(BinDigitAt("/", 0), 0);
}

// The comparison is case-sensitive and does not trim: "TRUE" and " 1" give 0. Unknown texts, the
// empty one included, give 0 instead of failing.
TEST(TextToBool, OnlyTheExactTrueTextsGiveOne) {
    for (const char* text : {"true", "yes", "on", "1"}) {
        EXPECT_EQ(TextToBool(text), 1) << text;
    }
    for (const char* text : {"false", "no", "off", "0", "TRUE", "Yes", "", "2", "/", " 1"}) {
        EXPECT_EQ(TextToBool(text), 0) << text;
    }
}

TEST(CellToDigit, GivesTheCellsDigit) {
    EXPECT_EQ(CellToDigit(1), 1);
    EXPECT_EQ(CellToDigit(0), 0);
}

// Column c shows bit 7 - c, so 128 sets column 0 and 1 sets column 7. The number is narrowed to 16
// bits first: 65535 becomes -1, whose binary text "/" has no digit that counts as set, while 65791
// keeps its low 255 and fills the row.
TEST(PatternCellIsSet, DecodesEachRowNumber) {
    struct Case {
        std::string row;
        std::string cells;
    };
    const Case cases[] = {
        {"128", "#......."},    {"1", ".......#"},   {"170", "#.#.#.#."}, {"85", ".#.#.#.#"},
        {"0", "........"},      {"255", "########"}, {"256", "........"},  // bits 8 and above are
                                                                           // ignored
        {"-1", "........"},                                                // negative: no cell
        {"65535", "........"},                                             // narrows to -1
        {"65791", "########"},                                             // 0x100FF narrows to 255
        {"-65281", "########"},  // 0xFFFF00FF narrows to 255
        {"32768", "........"},   // narrows to -32768
        {"$FF", "########"},    {"$80", "#......."}, {"+3", "......##"},  {"0003", "......##"},
    };
    for (const Case& c : cases) {
        // The number under test sits in row 1 among zeros, so decoding a neighbouring row by
        // mistake would fail the cases that expect set cells.
        const std::string value = "0 " + c.row + " 0 0 0 0 0 0";
        EXPECT_EQ(RowCells(value, 1), c.cells) << c.row;
    }
}

// The double blank makes field 2 empty, and "1 2 3" has no field 3, so both fail with the same
// empty quotes. "(None)" contains no blank and is therefore field 0 as a whole. Hexadecimal is
// accepted with a leading $ but not with 0x.
TEST(PatternCellIsSet, AnUnreadableRowFailsWithItsField) {
    EXPECT_EQ(ConversionMessage([] { PatternCellIsSet("1 2  3 4 5 6 7", 0, 2); }),
              "'' is not a valid integer value");
    EXPECT_EQ(ConversionMessage([] { PatternCellIsSet("1 2 3", 0, 3); }),
              "'' is not a valid integer value");
    EXPECT_EQ(ConversionMessage([] { PatternCellIsSet("(None)", 0, 0); }),
              "'(None)' is not a valid integer value");
    EXPECT_EQ(ConversionMessage([] { PatternCellIsSet("1 0x1F 0 0 0 0 0 0", 0, 1); }),
              "'0x1F' is not a valid integer value");
    // Rows before the broken one still decode; a trailing blank and extra numbers do no harm.
    EXPECT_EQ(PatternCellIsSet("1 2  3 4 5 6 7", 7, 1), 0);
    // Row 1 holds 2, binary 00000010, so column 6 is set and column 7 is clear.
    EXPECT_EQ(PatternCellIsSet("1 2  3 4 5 6 7", 6, 1), 1);
    EXPECT_EQ(RowCells("0 0 0 0 0 0 0 255 ", 7), "########");
    // The fields x and y have indexes 8 and 9, beyond the last row, so they are not converted.
    EXPECT_EQ(RowCells("0 0 0 0 0 0 0 1 x y", 7), ".......#");
}

TEST(GridToPatternValue, EncodesEachRowLeftmostCellAsBitSeven) {
    TPatternGrid grid{};
    EXPECT_EQ(GridToPatternValue(grid), "0 0 0 0 0 0 0 0");
    grid.fill(1);
    EXPECT_EQ(GridToPatternValue(grid), "255 255 255 255 255 255 255 255");
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            // On even rows columns 0, 2, 4 and 6 are set: 128 + 32 + 8 + 2 = 170. Odd rows get the
            // other four: 64 + 16 + 4 + 1 = 85.
            grid[GridIndex(c, r)] = (c + r) % 2 == 0 ? 1 : 0;
        }
    }
    EXPECT_EQ(GridToPatternValue(grid), "170 85 170 85 170 85 170 85");
    grid.fill(0);
    // Two opposite corners pin the direction of both axes: mirroring the columns or reversing the
    // row order would give 128 first and 1 last.
    grid[GridIndex(0, 7)] = 1;  // column 0 of the bottom row
    grid[GridIndex(7, 0)] = 1;  // column 7 of the top row
    EXPECT_EQ(GridToPatternValue(grid), "1 0 0 0 0 0 0 128");
}

TEST(GridToPatternValue, DecodesBackToTheSameCellsForEveryRowByte) {
    for (int byte = 0; byte < 256; ++byte) {
        TPatternGrid grid{};
        for (int c = 0; c < 8; ++c) {
            for (int r = 0; r < 8; ++r) {
                // Each row a different rotation of the byte, so rows cannot be mixed up.
                const int rowByte = ((byte << r) | (byte >> (8 - r))) & 0xFF;
                // Column c takes bit 7 - c of the rotated byte. With byte 1, rows 0 to 7 hold 1,
                // 2, 4 and so on up to 128.
                grid[GridIndex(c, r)] = (rowByte >> (7 - c)) & 1;
            }
        }
        const std::string value = GridToPatternValue(grid);
        for (int c = 0; c < 8; ++c) {
            for (int r = 0; r < 8; ++r) {
                // ASSERT ends the test at the first wrong cell; otherwise one encoding error could
                // be reported for many of the 256 * 64 comparisons.
                ASSERT_EQ(PatternCellIsSet(value, c, r), grid[GridIndex(c, r)])
                    << value << " cell " << c << "," << r;
            }
        }
    }
}

// The tests above fill local grids and do not assign to this global. A test that wrote to it
// earlier in the same process would break this check.
TEST(PatternGrid, StartsAllClear) {
    for (const std::uint8_t cell : PatternGrid) {
        EXPECT_EQ(cell, 0);
    }
}

}  // namespace
