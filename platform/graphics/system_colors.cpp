// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include "platform/graphics/graphics.h"

namespace {

// The system colour table. A system colour -n is entry n - 1; the entries not named here keep
// a neutral grey so that an unexpected lookup still draws something visible.
constexpr int kSystemColorCount = 32;

std::array<TColor, kSystemColorCount> DefaultTable() {
    std::array<TColor, kSystemColorCount> table{};
    table.fill(0x00C0C0C0);
    table[COLOR_BACKGROUND] = kDefaultBackground;
    table[-clBtnFace - 1] = 0x00C0C0C0;
    table[-clWindow - 1] = clWhite;
    table[-clWindowText - 1] = clBlack;
    return table;
}

std::array<TColor, kSystemColorCount>& Table() {
    static std::array<TColor, kSystemColorCount> table = DefaultTable();
    return table;
}

bool InTable(int index) {
    return index >= 0 && index < kSystemColorCount;
}

}  // namespace

TColor GetSysColor(int index) {
    return InTable(index) ? Table()[index] : clBlack;
}

void SetSysColor(int index, TColor rgb) {
    if (InTable(index)) {
        Table()[index] = rgb & 0x00FFFFFF;
    }
}

TColor ColorToRGB(TColor color) {
    if (color < 0) {
        return GetSysColor(-color - 1);
    }
    return color & 0x00FFFFFF;
}
