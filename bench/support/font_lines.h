// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

// A [Fonts] section of ordinary lines, at least `bytes` long, that a large win.ini carries
// beside the keys a benchmark reads.
inline void WriteFontLines(std::ostream& out, long long bytes) {
    out << "[Fonts]\r\n";
    const std::string value = "a font file name of some ordinary length.FON";
    long long written = 0;
    for (int i = 0; written < bytes; ++i) {
        const std::string line = "Font " + std::to_string(i) + "=" + value + "\r\n";
        out << line;
        written += static_cast<long long>(line.size());
    }
}
