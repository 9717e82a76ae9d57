// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "tests/support/temp_windows_dir.h"

// A Windows directory whose control.ini holds a catalogue of `patterns` entries after the
// "(None)" line, in name order as a shipped catalogue has them, and whose win.ini names the
// value of the last entry as the desktop pattern, so that the name lookup goes through all.
// Shuffled, the entries come in an order of their own, the same in every run.
class CatalogueFixture {
  public:
    enum class TOrder { ByName, Shuffled };
    explicit CatalogueFixture(int patterns, TOrder order = TOrder::ByName) {
        std::vector<int> entries(static_cast<std::size_t>(std::max(patterns, 0)));
        std::iota(entries.begin(), entries.end(), 0);
        if (order == TOrder::Shuffled) {
            std::mt19937 random(20261222);
            std::shuffle(entries.begin(), entries.end(), random);
        }
        std::string catalogue = "[Patterns]\r\n(None)=(None)\r\n";
        for (const int i : entries) {
            catalogue += Name(i) + "=" + Value(i) + "\r\n";
        }
        dir_.Write("control.ini", catalogue);
        dir_.Write("win.ini", "[Desktop]\r\nPattern=" + Value(patterns - 1) +
                                  "\r\nWallpaper=(None)\r\nTileWallPaper=0\r\n");
    }

    static std::string Name(int i) {
        char name[32];
        std::snprintf(name, sizeof name, "Pattern %05d", i);
        return name;
    }
    // Distinct for every i below 2^24: the low three bytes spread over the rows.
    static std::string Value(int i) {
        const int a = i & 0xFF;
        const int b = (i >> 8) & 0xFF;
        const int c = (i >> 16) & 0xFF;
        return std::to_string(a) + " 24 " + std::to_string(b) + " 66 " + std::to_string(c) +
               " 36 " + std::to_string(255 - a) + " 129";
    }

  private:
    TempWindowsDir dir_;
};
