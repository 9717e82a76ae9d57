// SPDX-License-Identifier: GPL-3.0-or-later
// The two programs writing at the same moment lose nothing: one writes as the Desktop window
// does (win.ini, directly and through the system-parameter service), the other as the pattern
// editor does (new catalogue entries in control.ini, the desktop pattern in win.ini).

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "platform/strings/string_list.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "reliability/reliability_support.h"
#include "system/system_parameters.h"
#include "tests/support/temp_windows_dir.h"

namespace {

constexpr int kWritesEach = 1000;

const std::string kWinIniText =
    "[windows]\r\nBeep=yes\r\nBorderWidth=3\r\nCursorBlinkRate=530\r\nScreenSaveTimeOut=120\r\n"
    "\r\n[Desktop]\r\nPattern=(None)\r\nWallpaper=(None)\r\nTileWallPaper=0\r\n\r\n"
    "[intl]\r\nsLanguage=enu\r\n";
const std::string kControlIniText =
    "[Patterns]\r\n(None)=(None)\r\nBoxes=127 65 65 65 65 65 127 0\r\n"
    "Weave=136 84 34 69 136 21 34 81\r\n\r\n[current]\r\ncolor schemes=Windows Default\r\n";

// Pattern values that tell the writer and the write apart.
std::string PatternOf(int writer, int i) {
    return std::to_string(writer) + " 0 0 0 0 0 " + std::to_string(i / 256) + " " +
           std::to_string(i % 256);
}

std::string CatalogueName(int i) {
    return "Editor pattern " + std::to_string(i);
}

// Write i of the Desktop window's side: blink rate, border width, screen-saver delay (stored by
// the system-parameter service) and pattern, in turn, each with a value of its own.
bool DesktopWrite(int i) {
    const auto winIni = OpenProfile(kWinIni);
    switch (i % 4) {
        case 0:
            WriteProfileInteger(*winIni, kWindowsSection, kCursorBlinkRateKey, 200 + i);
            return true;
        case 1:
            WriteProfileInteger(*winIni, kWindowsSectionCapitalised, kBorderWidthKey, i);
            return true;
        case 2:
            return SystemParametersInfo(SPI_SETSCREENSAVETIMEOUT, static_cast<std::uint16_t>(i),
                                        nullptr, SPIF_UPDATEINIFILE) == 1;
        default:
            WriteProfileText(*winIni, kDesktopSection, kPatternKey, PatternOf(1, i));
            return true;
    }
}

// Write i of the editor's side: a new catalogue entry (Add), then its use as the desktop
// pattern (OK).
void EditorWrite(int i) {
    if (i % 2 == 0) {
        WriteProfileText(*OpenProfile(kControlIni), kPatternsSection, CatalogueName(i),
                         PatternOf(2, i));
    } else {
        WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, PatternOf(2, i));
    }
}

// The last i below kWritesEach with i % 4 == rest.
int LastOf(int rest) {
    int last = kWritesEach - 1;
    while (last % 4 != rest) {
        --last;
    }
    return last;
}

TEST(ConcurrentPrograms, DesktopAndEditorWritingAtOnceLoseNothing) {
    TempWindowsDir dir;
    dir.Write("win.ini", kWinIniText);
    dir.Write("control.ini", kControlIniText);

    // Both wait until the gate closes, then write at the same time.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    const auto startTogether = [&] {
        close(gate[1]);
        char byte;
        return read(gate[0], &byte, 1) == 0;
    };
    const pid_t desktop = ForkChild([&] {
        if (!startTogether()) {
            return 3;
        }
        for (int i = 0; i < kWritesEach; ++i) {
            if (!DesktopWrite(i)) {
                return 4;
            }
        }
        return 0;
    });
    const pid_t editor = ForkChild([&] {
        if (!startTogether()) {
            return 3;
        }
        for (int i = 0; i < kWritesEach; ++i) {
            EditorWrite(i);
        }
        return 0;
    });
    ASSERT_GT(desktop, 0);
    ASSERT_GT(editor, 0);
    close(gate[0]);
    close(gate[1]);
    EXPECT_EQ(WaitForExit(desktop), 0);
    EXPECT_EQ(WaitForExit(editor), 0);

    const auto winIni = OpenProfile(kWinIni);
    EXPECT_EQ(ReadProfileInteger(*winIni, kWindowsSection, kCursorBlinkRateKey, -1),
              200 + LastOf(0));
    EXPECT_EQ(ReadProfileInteger(*winIni, kWindowsSection, kBorderWidthKey, -1), LastOf(1));
    EXPECT_EQ(ReadProfileInteger(*winIni, kWindowsSection, kScreenSaveTimeOutKey, -1), LastOf(2));
    std::int16_t liveTimeOut = -1;
    SystemParametersInfo(SPI_GETSCREENSAVETIMEOUT, 0, &liveTimeOut, 0);
    EXPECT_EQ(liveTimeOut, LastOf(2));
    // Both wrote the pattern last thing: either one's last value, nothing else.
    const std::string pattern = ReadProfileText(*winIni, kDesktopSection, kPatternKey, "missing");
    EXPECT_TRUE(pattern == PatternOf(1, LastOf(3)) || pattern == PatternOf(2, kWritesEach - 1))
        << pattern;
    // Keys neither program wrote are as they were, and win.ini holds exactly its keys.
    EXPECT_EQ(ReadProfileText(*winIni, kWindowsSection, "Beep", ""), "yes");
    EXPECT_EQ(ReadProfileText(*winIni, "intl", "sLanguage", ""), "enu");
    TStringList windowsKeys, desktopKeys;
    ReadSectionNames(*winIni, kWindowsSection, windowsKeys);
    ReadSectionNames(*winIni, kDesktopSection, desktopKeys);
    EXPECT_EQ(
        windowsKeys.Items(),
        (std::vector<std::string>{"Beep", "BorderWidth", "CursorBlinkRate", "ScreenSaveTimeOut"}));
    EXPECT_EQ(desktopKeys.Items(),
              (std::vector<std::string>{"Pattern", "Wallpaper", "TileWallPaper"}));

    // Every catalogue entry the editor added is there, in the order it added them.
    const auto controlIni = OpenProfile(kControlIni);
    std::vector<std::string> expectedLines = {"(None)=(None)", "Boxes=127 65 65 65 65 65 127 0",
                                              "Weave=136 84 34 69 136 21 34 81"};
    for (int i = 0; i < kWritesEach; i += 2) {
        expectedLines.push_back(CatalogueName(i) + "=" + PatternOf(2, i));
    }
    TStringList lines;
    ReadSectionLines(*controlIni, kPatternsSection, lines);
    EXPECT_EQ(lines.Items(), expectedLines);
    EXPECT_EQ(ReadProfileText(*controlIni, "current", "color schemes", ""), "Windows Default");

    EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"control.ini", "run", "win.ini"}));
}

// Writers that have no private runtime directory (su, cron, ssh without a user session) take
// turns as well as the writers of a session do.
TEST(ConcurrentPrograms, FourWritersAddingFortyKeysEachLoseNoneWithOrWithoutARuntimeDirectory) {
    constexpr int kWriters = 4;
    constexpr int kKeysEach = 40;
    const auto keyName = [](int writer, int key) {
        return "Writer " + std::to_string(writer) + " key " + std::to_string(key);
    };
    for (const bool withRuntimeDirectory : {false, true}) {
        SCOPED_TRACE(withRuntimeDirectory ? "XDG_RUNTIME_DIR set" : "XDG_RUNTIME_DIR unset");
        TempWindowsDir dir;
        dir.Write("control.ini", kControlIniText);
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> writers;
        for (int writer = 0; writer < kWriters; ++writer) {
            writers.push_back(ForkChild([&, writer] {
                if (!withRuntimeDirectory) {
                    unsetenv("XDG_RUNTIME_DIR");
                }
                close(gate[1]);
                char byte;
                if (read(gate[0], &byte, 1) != 0) {
                    return 3;
                }
                for (int key = 0; key < kKeysEach; ++key) {
                    WriteProfileText(*OpenProfile(kControlIni), kPatternsSection,
                                     keyName(writer, key), PatternOf(writer, key));
                }
                return 0;
            }));
            ASSERT_GT(writers.back(), 0);
        }
        close(gate[0]);
        close(gate[1]);
        for (const pid_t writer : writers) {
            EXPECT_EQ(WaitForExit(writer), 0);
        }

        const auto controlIni = OpenProfile(kControlIni);
        for (int writer = 0; writer < kWriters; ++writer) {
            for (int key = 0; key < kKeysEach; ++key) {
                EXPECT_EQ(ReadProfileText(*controlIni, kPatternsSection, keyName(writer, key), ""),
                          PatternOf(writer, key))
                    << keyName(writer, key);
            }
        }
        TStringList names;
        ReadSectionNames(*controlIni, kPatternsSection, names);
        EXPECT_EQ(names.Count(), 3 + kWriters * kKeysEach);
        EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"control.ini", "run"}));
    }
}

}  // namespace
