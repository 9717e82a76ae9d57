// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Text form of a desktop pattern: eight decimal row numbers joined by single blanks, top row
// first; bit 7 of a row is its leftmost cell.

// Field N of S split at every Sep (fields counted from 0; beyond the last: empty).
std::string NthToken(std::string_view S, char Sep, std::int16_t N);
// Base-2 digits of N, most significant first; negative N gives only "0" and "/" characters.
std::string IntToBinText(std::int32_t N);
// Digit text read right to left with doubling weights, in wrapping 16-bit arithmetic.
std::int16_t BinTextToInt(std::string_view S);
// 1 when the character K places from the right end of S is a true text, else 0.
int BinDigitAt(std::string_view S, int K);
// "true", "yes", "on", "1" give 1; everything else 0. Exact, case-sensitive.
int TextToBool(std::string_view S);
int CellToDigit(std::uint8_t cell);

// 64 cell flags, column-major: cell (c, r) is element c * 8 + r.
using TPatternGrid = std::array<std::uint8_t, 64>;
inline constexpr int GridIndex(int column, int row) { return column * 8 + row; }

// The program's one grid; all clear at start, it lives as long as the program.
extern TPatternGrid PatternGrid;

// 1 when cell (c, r) of pattern value V is set; EConvertError when row r cannot be read.
int PatternCellIsSet(std::string_view V, int c, int r);
// The pattern value of a grid.
std::string GridToPatternValue(const TPatternGrid& G);
