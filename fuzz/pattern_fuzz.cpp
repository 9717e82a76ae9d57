// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the pattern codec. The input's last bytes choose a cell, a field number, an
// integer and a grid; a digit text is taken from its front and the rest is a pattern value.
// Every operation is held against a plain model written here; the only exception any of them
// may raise is the conversion error, with its message naming the text that failed.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/error_of.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/integer_text_model.h"
#include "pattern/pattern_codec.h"
#include "platform/strings/exceptions.h"

namespace {

std::string ConversionMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

// The message of the conversion error the action raised, or nothing. Any other exception is
// left to end the run.
template <typename Action>
std::optional<std::string> ConversionErrorOf(Action action) {
    try {
        action();
    } catch (const EConvertError& error) {
        return error.Message();
    }
    return std::nullopt;
}

std::vector<std::string> SplitFields(std::string_view text, char separator) {
    std::vector<std::string> fields(1);
    for (const char c : text) {
        if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

std::string ModelNthToken(std::string_view text, char separator, std::int16_t n) {
    const std::vector<std::string> fields = SplitFields(text, separator);
    if (n < 0 || static_cast<std::size_t>(n) >= fields.size()) {
        return "";
    }
    return fields[static_cast<std::size_t>(n)].substr(0, 255);
}

// Binary digits of |n|; for a negative n each remainder is -1 or 0, written "/" or "0".
std::string ModelIntToBinText(std::int32_t n) {
    std::uint64_t magnitude = n < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(n))
                                    : static_cast<std::uint64_t>(n);
    std::string digits;
    do {
        digits.insert(digits.begin(), (magnitude & 1) == 0 ? '0' : (n < 0 ? '/' : '1'));
        magnitude >>= 1;
    } while (magnitude != 0);
    return digits;
}

// The cell of a decoded row, or the text that could not be read.
struct ModelCell {
    int set = 0;
    std::optional<std::string> unreadable;
};

ModelCell ModelPatternCell(std::string_view value, int column, int row) {
    const std::string field = ModelNthToken(value, ' ', static_cast<std::int16_t>(row));
    const std::optional<std::int32_t> number = ModelIntegerText(field);
    if (!number) {
        return {0, field};
    }
    const auto narrowed = static_cast<std::int16_t>(*number & 0xFFFF);
    return {narrowed >= 0 && ((narrowed >> (7 - column)) & 1) != 0 ? 1 : 0, std::nullopt};
}

// The 16-bit total of the digits read right to left with doubling weights; the unreadable
// character nearest the right end, when there is one.
struct ModelBinText {
    std::int16_t total = 0;
    std::optional<char> unreadable;
};

ModelBinText ModelBinTextToInt(std::string_view digits) {
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[digits.size() - 1 - i];
        if (c < '0' || c > '9') {
            return {0, c};
        }
        if (i < 16) {
            total += static_cast<std::uint32_t>(c - '0') << i;
        }
    }
    return {static_cast<std::int16_t>(total & 0xFFFF), std::nullopt};
}

std::string ModelGridValue(const TPatternGrid& grid) {
    std::string value;
    for (int row = 0; row < 8; ++row) {
        int byte = 0;
        for (int column = 0; column < 8; ++column) {
            byte |= grid[static_cast<std::size_t>(column * 8 + row)] << (7 - column);
        }
        value += (row > 0 ? " " : "") + std::to_string(byte);
    }
    return value;
}

void CheckCell(std::string_view value, int column, int row) {
    const ModelCell expected = ModelPatternCell(value, column, row);
    int actual = -1;
    const auto error = ConversionErrorOf([&] { actual = PatternCellIsSet(value, column, row); });
    FUZZ_EXPECT_EQ("PatternCellIsSet raises the conversion error for an unreadable row",
                   expected.unreadable ? ConversionMessage(*expected.unreadable) : "(no error)",
                   error.value_or("(no error)"));
    if (!error) {
        FUZZ_EXPECT_EQ("PatternCellIsSet", expected.set, actual);
    }
}

// Encoding a grid gives eight bytes that decode to the same cells.
void CheckRoundTrip(const TPatternGrid& grid) {
    const std::string value = GridToPatternValue(grid);
    FUZZ_EXPECT_EQ("GridToPatternValue", ModelGridValue(grid), value);
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 8; ++row) {
            FUZZ_EXPECT_EQ("a cell decoded from the encoded grid",
                           static_cast<int>(grid[static_cast<std::size_t>(GridIndex(column, row))]),
                           PatternCellIsSet(value, column, row));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int column = input.ConsumeIntegralInRange(0, 7);
    const int row = input.ConsumeIntegralInRange(0, 7);
    const auto fieldNumber = input.ConsumeIntegral<std::int16_t>();
    const auto number = input.ConsumeIntegral<std::int32_t>();
    const auto position = input.ConsumeIntegralInRange(-2, 300);
    const auto separator = input.ConsumeIntegral<char>();
    const auto gridBits = input.ConsumeIntegral<std::uint64_t>();
    const std::string digits = input.ConsumeRandomLengthString(40);
    const std::string value = input.ConsumeRemainingBytesAsString();

    FUZZ_EXPECT_EQ("NthToken at blanks", ModelNthToken(value, ' ', fieldNumber),
                   NthToken(value, ' ', fieldNumber));
    FUZZ_EXPECT_EQ("NthToken at any separator", ModelNthToken(value, separator, fieldNumber),
                   NthToken(value, separator, fieldNumber));
    FUZZ_EXPECT_EQ("IntToBinText", ModelIntToBinText(number), IntToBinText(number));

    const ModelBinText expectedTotal = ModelBinTextToInt(digits);
    std::int16_t total = 0;
    const auto totalError = ConversionErrorOf([&] { total = BinTextToInt(digits); });
    FUZZ_EXPECT_EQ("BinTextToInt names the unreadable character nearest the right",
                   expectedTotal.unreadable
                       ? ConversionMessage(std::string(1, *expectedTotal.unreadable))
                       : "(no error)",
                   totalError.value_or("(no error)"));
    if (!totalError) {
        FUZZ_EXPECT_EQ("BinTextToInt", expectedTotal.total, total);
    }

    const bool digitSet = position >= 0 && static_cast<std::size_t>(position) < digits.size() &&
                          digits[digits.size() - 1 - static_cast<std::size_t>(position)] == '1';
    FUZZ_EXPECT_EQ("BinDigitAt", digitSet ? 1 : 0, BinDigitAt(digits, position));

    CheckCell(value, column, row);

    // A value whose 64 cells all decode makes a grid; encoding that grid and decoding it again
    // gives the same grid.
    TPatternGrid decoded{};
    bool readable = true;
    for (int c = 0; c < 8 && readable; ++c) {
        for (int r = 0; r < 8 && readable; ++r) {
            const auto error = ConversionErrorOf([&] {
                decoded[static_cast<std::size_t>(GridIndex(c, r))] =
                    static_cast<std::uint8_t>(PatternCellIsSet(value, c, r));
            });
            readable = !error;
        }
    }
    if (readable) {
        CheckRoundTrip(decoded);
    }

    TPatternGrid grid{};
    for (std::size_t i = 0; i < grid.size(); ++i) {
        grid[i] = static_cast<std::uint8_t>((gridBits >> i) & 1);
    }
    CheckRoundTrip(grid);
    return 0;
}
