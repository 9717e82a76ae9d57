// SPDX-License-Identifier: GPL-3.0-or-later
// The settings property as toolkits read it.
#include "system/session/xsettings_encoding.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Compares whole byte strings instead of decoding them, so a layout error shared by encoder and
// decoder cannot cancel out here. After the 12-byte header each setting takes 4 bytes for kind and
// name length, then the padded name, its serial and its value.
TEST(XSettingsEncodingTest, LaysOutTheHeaderAndEachIntegerSetting) {
    if constexpr (std::endian::native != std::endian::little) {
        GTEST_SKIP() << "the expected bytes are written for a little-endian machine";
    }
    const Bytes data = EncodeSettings(7, {{"Net/CursorBlinkTime", 530, 3}, {"Ab", -1, 0}});
    Bytes expected = {0, 0, 0,  0, 7, 0, 0, 0, 2, 0, 0, 0,  // order, serial, count
                      0, 0, 19, 0};                         // integer, name length
    for (char c : std::string("Net/CursorBlinkTime")) {
        expected.push_back(static_cast<std::uint8_t>(c));
    }
    expected.push_back(0);                             // the name padded to four bytes
    // 530 is 0x0212, so its low byte 0x12 comes first. The second setting follows without a gap:
    // length 2, the name and two bytes of padding, serial 0, then -1 as four 0xff.
    const Bytes rest = {3, 0, 0, 0, 0x12, 0x02, 0, 0,  // serial, 530
                        0, 0, 2, 0, 'A',  'b',  0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(data, expected);
}

TEST(XSettingsEncodingTest, WhatIsEncodedDecodesToTheSame) {
    // Names of 15, 19 and 1 bytes need 1, 1 and 3 bytes of padding, so a decoder that skips the
    // wrong amount loses its place at the next field.
    const std::vector<TIntegerSetting> settings = {
        {"Net/CursorBlink", 1, 0}, {"Net/CursorBlinkTime", 1200, 5}, {"X", 0, 1}};
    std::uint32_t serial = 0;
    std::vector<TIntegerSetting> decoded;
    ASSERT_TRUE(DecodeIntegerSettings(EncodeSettings(9, settings), serial, decoded));
    EXPECT_EQ(serial, 9u);
    ASSERT_EQ(decoded.size(), settings.size());
    for (std::size_t i = 0; i < settings.size(); ++i) {
        EXPECT_EQ(decoded[i].Name, settings[i].Name);
        EXPECT_EQ(decoded[i].Value, settings[i].Value);
        EXPECT_EQ(decoded[i].LastChangeSerial, settings[i].LastChangeSerial);
    }
}

// Another manager's property: most significant byte first, with a string and a colour setting
// that are stepped over.
TEST(XSettingsEncodingTest, DecodesTheOtherByteOrderAndSkipsOtherKinds) {
    // The string's value is a length and 2 bytes padded to 4, the colour's a fixed 8 bytes; both
    // must be stepped over exactly for "I" to be found. Its value 0x01f4 is 500.
    const Bytes data = {
        1, 0, 0, 0, 0,   0,   0,   4, 0, 0, 0, 3,  // MSB first, serial 4, 3 settings
        1, 0, 0, 1, 'S', 0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 2, 'h',  'i', 0,
        0, 2, 0, 0, 1,   'C', 0,   0, 0, 0, 0, 0, 0, 1, 2, 3, 4,    5,   6,
        7, 8, 0, 0, 0,   1,   'I', 0, 0, 0, 0, 0, 0, 6, 0, 0, 0x01, 0xf4};
    std::uint32_t serial = 0;
    std::vector<TIntegerSetting> decoded;
    ASSERT_TRUE(DecodeIntegerSettings(data, serial, decoded));
    EXPECT_EQ(serial, 4u);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].Name, "I");
    EXPECT_EQ(decoded[0].Value, 500);
    EXPECT_EQ(decoded[0].LastChangeSerial, 6u);
}

TEST(XSettingsEncodingTest, RefusesDataThatIsNotWellFormed) {
    const Bytes good = EncodeSettings(1, {{"Net/CursorBlinkTime", 530, 0}});
    struct Case {
        const char* what;
        Bytes data;
    };
    Bytes unknownOrder = good;
    unknownOrder[0] = 7;
    Bytes tooMany = good;
    // The count fills bytes 8 to 11, so its low byte is the first or the last of them by machine
    // order. One whole setting can be read before the second is missed, yet `decoded` must stay
    // empty.
    tooMany[std::endian::native == std::endian::little ? 8 : 11] = 2;
    Bytes longName = good;
    // The name length is the two bytes at 14 and 15, after the kind and an unused byte.
    longName[std::endian::native == std::endian::little ? 14 : 15] = 200;
    const Case cases[] = {
        {"empty", {}},
        {"cut in the header", Bytes(good.begin(), good.begin() + 8)},
        {"cut in the value", Bytes(good.begin(), good.end() - 1)},
        {"an unknown byte order", unknownOrder},
        {"more settings than there are", tooMany},
        {"a name longer than the data", longName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::uint32_t serial = 0;
        std::vector<TIntegerSetting> decoded;
        EXPECT_FALSE(DecodeIntegerSettings(c.data, serial, decoded));
        EXPECT_TRUE(decoded.empty());
    }
}

}  // namespace
