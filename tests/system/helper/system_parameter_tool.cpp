// SPDX-License-Identifier: GPL-3.0-or-later
// A separate program that uses the system-parameter service as any other program of the session
// would, so the tests can see what one process's changes mean to another.
//   system_parameter_tool query ACTION          prints the queried value
//   system_parameter_tool set ACTION FIRST LAST sets the value FIRST, FIRST+1, ... LAST, live only
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "system/system_parameters.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "query" && argc == 3) {
        std::int16_t value = 0;
        const auto action = static_cast<std::uint16_t>(std::atoi(argv[2]));
        if (SystemParametersInfo(action, 0, &value, 0) == 0) {
            return 1;
        }
        std::printf("%d\n", value);
        return 0;
    }
    if (command == "set" && argc == 5) {
        const auto action = static_cast<std::uint16_t>(std::atoi(argv[2]));
        for (int value = std::atoi(argv[3]); value <= std::atoi(argv[4]); ++value) {
            if (SystemParametersInfo(action, static_cast<std::uint16_t>(value), nullptr,
                                     SPIF_SENDWININICHANGE) == 0) {
                return 1;
            }
        }
        return 0;
    }
    std::fprintf(stderr, "usage: system_parameter_tool query ACTION | set ACTION FIRST LAST\n");
    return 2;
}
