#pragma once

#include <cstdio>
#include <string>

#include "tests/support/temp_windows_dir.h"

// A Windows directory whose control.ini holds a catalogue of `patterns` entries after the
// "(None)" line, in name order as a shipped catalogue has them, and whose win.ini names the
// value of the last entry as the desktop pattern, so that the name lookup goes through all.
class CatalogueFixture {
  public:
    explicit CatalogueFixture(int patterns) {
        std::string catalogue = "[Patterns]\r\n(None)=(None)\r\n";
        for (int i = 0; i < patterns; ++i) {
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
