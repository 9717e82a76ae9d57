// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/strings/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/strings/exceptions.h"

namespace {

// Pins down the text helpers that other code sorts, looks up and converts with, mostly through
// tables of inputs and expected results. The comparison tests lean on one another: SameText fixes
// which texts are equal, CompareText must return zero for exactly those pairs, and CollationKey
// must order its keys as CompareText orders the texts. The number tests cover both the accepted
// range and the refused spellings, and the last one covers cutting at a length.
TEST(SameText, FoldsOnlyTheLettersAToZ) {
    struct Case {
        std::string a, b;
        bool same;
    };
    const Case cases[] = {
        {"CursorBlinkRate", "cursorblinkrate", true},
        {"windows", "Windows", true},
        {"", "", true},
        {"abc", "abcd", false},
        {"[", "{", false},  // 0x5B and 0x7B differ by the case bit but are no letters
        {"@", "`", false},
        {"\xC4", "\xE4", false},  // bytes above 0x7F are compared exactly
        {"a b", "A B", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " / " << c.b;
    }
}

TEST(CompareText, OrdersSymbolsThenDigitsThenLettersThenHighBytes) {
    // No two of these texts compare equal, so exactly one sorted result is right. "_under" comes
    // before the digits although its byte 0x5F is above theirs, and "10" comes before "9" because
    // characters are compared, not numbers.
    const std::vector<std::string> expected = {
        "",   "(None)", "-dash", "_under", "0zero", "10",   "9",    "a",
        "AB", "abc",    "b",     "Boxes",  "z",     "\x80", "\xFF",
    };
    std::vector<std::string> shuffled = expected;
    std::reverse(shuffled.begin(), shuffled.end());
    std::stable_sort(
        shuffled.begin(), shuffled.end(),
        [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    EXPECT_EQ(shuffled, expected);
}

TEST(CompareText, IsZeroExactlyWhenSameTextHolds) {
    const std::vector<std::string> texts = {"",  "a", "A",      "ab",     "aB",   "[",    "{", "@",
                                            "`", "1", "(None)", "(none)", "\xE4", "\xC4", " ", "_"};
    // The loops take both orders of every pair and each text with itself, 256 combinations of 16
    // texts. The second check demands that swapping the arguments flips the sign, without which a
    // sort could not rely on the comparison.
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            EXPECT_EQ(CompareText(a, b) == 0, SameText(a, b)) << a << " / " << b;
            EXPECT_EQ(CompareText(a, b) < 0, CompareText(b, a) > 0) << a << " / " << b;
        }
    }
}

// Sorting by keys gives CompareText's order: every pair of single bytes, and texts that share
// a start or differ only in length or letter case.
TEST(CollationKey, OrdersAsCompareText) {
    // Only the sign of a comparison carries meaning, so both results are reduced to -1, 0 or 1
    // first; 7 becomes 1 and -3 becomes -1.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 256; ++y) {
            // Count and character are given separately so that x = 0 makes a text of one NUL byte,
            // not an empty one.
            const std::string a(1, static_cast<char>(x));
            const std::string b(1, static_cast<char>(y));
            const std::string ka = CollationKey(a);
            const std::string kb = CollationKey(b);
            // ASSERT stops at the first wrong pair; EXPECT could print a message for each of the
            // 65,536 pairs.
            ASSERT_EQ(sign(ka.compare(kb)), sign(CompareText(a, b))) << x << " / " << y;
        }
    }
    // The literal "\xE4" "b" is split because b is a hex digit and would otherwise be read as part
    // of the escape.
    const std::vector<std::string> texts = {"",          "a",          "A",     "ab",     "aB",
                                            "abc",       "a0",         "a(",    "(None)", "(none)",
                                            "Pattern 1", "pattern 10", "\xE4" "b", "b"};
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            EXPECT_EQ(sign(CollationKey(a).compare(CollationKey(b))), sign(CompareText(a, b)))
                << a << " / " << b;
        }
    }
}

TEST(TryStrToInt, AcceptsExactlyTheIntegerTexts) {
    struct Case {
        std::string text;
        std::optional<std::int32_t> value;
    };
    // Hex texts fill the 32-bit pattern, which is then read as signed: "$FFFFFFFF" is -1, and a
    // minus sign before it gives 1. "-$80000000" stays INT32_MIN, since its negation wraps round
    // to itself. Decimal texts must fit the signed range, so 2147483648 is refused with a plus or
    // no sign but accepted with a minus.
    const Case cases[] = {
        {"0", 0},
        {"12", 12},
        {"   12", 12},
        {"+3", 3},
        {"-5", -5},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$1F", 31},
        {"$1f", 31},
        {"$FF", 255},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"-$1F", -31},
        {"-$FFFFFFFF", 1},
        {"-$80000000", INT32_MIN},
        {"$000000001", 1},  // leading zeros do not count towards the eight digits
        {"  -$a", -10},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"-$", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"abc", std::nullopt},
        {"0x1F", std::nullopt},
        {"$1G", std::nullopt},
        {"+-1", std::nullopt},
        {"$-1", std::nullopt},
        {"\t12", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryStrToInt(c.text), c.value) << "'" << c.text << "'";
    }
}

TEST(StrToInt, ThrowsTheConversionErrorNamingTheText) {
    EXPECT_EQ(StrToInt(" -42"), -42);
    for (const std::string text : {"", "x", "12 ", "2147483648"}) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const EConvertError& error) {
            // The text appears between the quotes unchanged, so "12 " is reported with its
            // trailing blank.
            EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(IntToStr, WritesDecimalWithASignOnlyWhenNegative) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(1200), "1200");
    EXPECT_EQ(IntToStr(-7), "-7");
    // INT32_MIN has no positive counterpart in 32 bits, so code that negates first and then writes
    // the digits would overflow here.
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
}

TEST(CutText, KeepsTheFirstCharactersUpToTheLimit) {
    // With no limit given, the cut falls at 255; the next line shows that a text of exactly that
    // length stays whole.
    EXPECT_EQ(CutText(std::string(300, 'x')), std::string(255, 'x'));
    EXPECT_EQ(CutText(std::string(255, 'x')), std::string(255, 'x'));
    EXPECT_EQ(CutText("abcdef", 3), "abc");
    EXPECT_EQ(CutText("ab", 3), "ab");
}

}  // namespace
