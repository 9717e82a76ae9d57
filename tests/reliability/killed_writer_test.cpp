// SPDX-License-Identifier: GPL-3.0-or-later
// A writer killed at any moment leaves win.ini whole: exactly the file before its last write or
// the file after it, never a mix, and the next writer carries on from there.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "profile/profile.h"
#include "profile/profile_names.h"
#include "reliability/reliability_support.h"
#include "tests/support/temp_windows_dir.h"

namespace {

constexpr int kRounds = 100;
constexpr int kMaxWrites = 160;  // the writer stops by itself after as many

// A win.ini of some size, so that writing it takes a while and a kill can land inside a write.
std::string InitialWinIni() {
    std::string file =
        "[windows]\r\nBeep=yes\r\nBorderWidth=3\r\nCursorBlinkRate=530\r\n\r\n"
        "[Desktop]\r\nPattern=(None)\r\nWallpaper=(None)\r\nTileWallPaper=0\r\n\r\n[fonts]\r\n";
    for (int i = 0; i < 600; ++i) {
        file += "Font number " + std::to_string(i) + " (TrueType)=FONT" + std::to_string(i) +
                ".FOT\r\n";
    }
    return file;
}

// Write number i of the writer: the keys the Desktop window writes, and new keys that make the
// file grow.
void WriteStep(int i) {
    const auto ini = OpenProfile(kWinIni);
    switch (i % 4) {
        case 0:
            WriteProfileText(
                *ini, kDesktopSection, kPatternKey,
                "170 85 170 85 170 85 " + std::to_string(i / 256) + " " + std::to_string(i % 256));
            break;
        case 1:
            WriteProfileInteger(*ini, kWindowsSection, kCursorBlinkRateKey, 200 + i);
            break;
        case 2:
            WriteProfileInteger(*ini, kWindowsSectionCapitalised, kBorderWidthKey, i);
            break;
        default:
            WriteProfileText(*ini, "Recent", "Entry" + std::to_string(i),
                             std::string(static_cast<std::size_t>(i % 200), 'v'));
            break;
    }
}

// The file after each number of writes, 0 to kMaxWrites, worked out beforehand in a directory
// of its own.
std::vector<std::string> ContentsAfterEachWrite() {
    TempWindowsDir reference;
    reference.Write("win.ini", InitialWinIni());
    std::vector<std::string> contents = {reference.Read("win.ini")};
    for (int i = 0; i < kMaxWrites; ++i) {
        WriteStep(i);
        contents.push_back(reference.Read("win.ini"));
    }
    return contents;
}

// Busy work of a chosen length: it moves the kill to another moment of the write under way
// without waiting for anything or looking at a clock.
unsigned Spin(unsigned steps) {
    volatile unsigned state = 1;
    for (unsigned i = 0; i < steps; ++i) {
        state = state * 1103515245u + 12345u;
    }
    return state;
}

TEST(KilledWriter, LeavesWinIniAsBeforeOrAfterItsLastWriteEveryTime) {
    const std::vector<std::string> contents = ContentsAfterEachWrite();
    const unsigned seed = ReliabilitySeed();
    std::printf("killed writer: seed %u (set RELIABILITY_SEED to repeat)\n", seed);
    std::mt19937 random(seed);
    int killedMidWrite = 0, killedAfterRename = 0;

    for (int round = 0; round < kRounds; ++round) {
        TempWindowsDir dir;
        dir.Write("win.ini", contents[0]);
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const pid_t writer = ForkChild([&] {
            close(reports[0]);
            for (int i = 0; i < kMaxWrites; ++i) {
                WriteStep(i);
                if (write(reports[1], "w", 1) != 1) {
                    return 3;
                }
            }
            return 0;
        });
        ASSERT_GT(writer, 0);
        close(reports[1]);

        const std::size_t killAfter = std::uniform_int_distribution<std::size_t>(0, 40)(random);
        const unsigned spin = std::uniform_int_distribution<unsigned>(0, 400000)(random);
        const std::size_t seen = ReadReports(reports[0], killAfter);
        Spin(spin);
        kill(writer, SIGKILL);
        const int status = WaitForExit(writer);
        // Reports still in the pipe count too: the writer may have run ahead of the reading.
        const std::size_t completed = seen + ReadReports(reports[0], kMaxWrites);
        close(reports[0]);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", round " + std::to_string(round) +
                     ", killed after " + std::to_string(killAfter) + " reports and " +
                     std::to_string(spin) + " steps, " + std::to_string(completed) +
                     " writes reported");
        ASSERT_TRUE(status == -SIGKILL || (status == 0 && completed == kMaxWrites)) << status;

        // Whole: the content before the unreported write, or after it.
        const std::string file = dir.Read("win.ini");
        std::size_t state = completed;
        if (file != contents[state]) {
            ASSERT_LT(completed, static_cast<std::size_t>(kMaxWrites));
            ASSERT_EQ(file, contents[completed + 1]) << "neither before nor after the last write";
            state = completed + 1;
            ++killedAfterRename;
        }

        // A write cut short leaves at most its hidden temporary file and the writers' lock file
        // beside win.ini.
        for (const std::string& name : FilesIn(dir.Path())) {
            if (name != "win.ini" && name != "run" && name != ".win.ini.lock") {
                EXPECT_EQ(name.rfind(".win.ini.new-", 0), 0u) << name;
                ++killedMidWrite;
            }
        }

        // The next writer finds no lock left behind and carries on from that content.
        if (state < static_cast<std::size_t>(kMaxWrites)) {
            WriteStep(static_cast<int>(state));
            ASSERT_EQ(dir.Read("win.ini"), contents[state + 1]);
            // ...and clears away the temporary file and the lock file the killed one left.
            EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"win.ini", "run"}));
        }
    }
    std::printf(
        "killed writer: %d rounds, %d killed inside a write (temporary file left), %d "
        "killed between the rename and the report\n",
        kRounds, killedMidWrite, killedAfterRename);
}

}  // namespace
