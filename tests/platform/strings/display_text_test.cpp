// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strings/display_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct TCase {
    std::string bytes;
    bool utf8;
    std::string shown;
};

TEST(DisplayTextTest, Utf8AsItIsAndAnythingElseAsWindows1252) {
    const TCase cases[] = {
        {"", true, ""},
        {"TILES.BMP", true, "TILES.BMP"},
        {"Caf\xC3\xA9", true, "Caf\xC3\xA9"},
        {"\xE2\x82\xAC", true, "\xE2\x82\xAC"},
        {"\xF0\x9F\x8C\x84", true, "\xF0\x9F\x8C\x84"},  // beyond the 16-bit plane
        {"\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},  // the last code point
        {"Caf\xE9", false, "Caf\xC3\xA9"},
        {"\x80\x8A\x9F", false, "\xE2\x82\xAC\xC5\xA0\xC5\xB8"},  // euro, S caron, Y diaeresis
        {"\x81\x8D\x8F\x90\x9D", false, "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        {"\xFF", false, "\xC3\xBF"},
        {"Caf\xC3", false, "Caf\xC3\x83"},                        // a sequence cut short
        {"\xC0\xAF", false, "\xC3\x80\xC2\xAF"},                  // overlong
        {"\xE0\x80\xAF", false, "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},  // overlong in three bytes
        {"\xED\xA0\x80", false, "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false, "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},  // past U+10FFFF
        {"\xA9 \xC3\xA9", false, "\xC2\xA9 \xC3\x83\xC2\xA9"},  // one bad byte decides for all
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(IsValidUtf8(c.bytes), c.utf8);
        EXPECT_EQ(DisplayText(c.bytes), c.shown);
        EXPECT_TRUE(IsValidUtf8(DisplayText(c.bytes)));
    }
}

// Every byte shows as a character of its own, so no two different texts of one byte look alike.
TEST(DisplayTextTest, EveryNonUtf8ByteHasItsOwnCharacter) {
    std::set<std::string> shown;
    for (int b = 0x80; b <= 0xFF; ++b) {
        shown.insert(DisplayText(std::string(1, static_cast<char>(b))));
    }
    EXPECT_EQ(shown.size(), 128U);
}

}  // namespace
