// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/strings/string_list.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "tests/support/child_runs.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_windows_dir.h"

namespace {

using namespace std::string_literals;

// Puts profile reads and writes under bad conditions: two writers at once, writes that are cut
// short or forbidden, and files that are not proper text. Steps that lower a limit or need an
// ordinary user run in a child process, whose outcome comes back as a text to compare. After a
// failed write the tests look at what is on disk, since the old file must be unchanged and nothing
// new may lie beside it.
const std::string kControlFile =
    "[Patterns]\r\nBoxes=127 65 65 65 65 65 127 0\r\nWeave=136 84 34 69 136 21 34 81\r\n";

// Gives the names directly in the directory, without going into subdirectories. The set makes the
// order of the listing irrelevant, and a temporary file left behind shows up as an extra name.
std::set<std::string> FilesIn(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(ProfileConcurrency, TwoProcessesWritingAtOnceLoseNothing) {
    TempWindowsDir dir;
    dir.Write("control.ini", kControlFile);
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A read from a pipe reports its end only when no process holds the write end open, so
            // a child that kept its copy would wait for itself forever.
            close(gate[1]);
            char start;
            // Both wait here until the parent closes the gate, then write at the same time.
            const bool opened = read(gate[0], &start, 1) == 0;
            // The exit status tells the failures apart: 3 when the gate did not work, 2 when a
            // write threw, 0 when all went well.
            int status = opened ? 0 : 3;
            try {
                const auto ini = OpenProfile(kControlIni);
                for (int i = 0; i < 500 && status == 0; ++i) {
                    // The two writers share no key, so a key missing afterwards means that one
                    // process wrote the file back without the other's change.
                    WriteProfileText(*ini, kPatternsSection,
                                     "W" + std::to_string(writer) + "-" + std::to_string(i),
                                     std::to_string(i));
                }
            } catch (...) {
                status = 2;
            }
            // Ends the child here. Going on would fork again and run the rest of the test in the
            // copy, and a normal exit would also run the clean-up inherited from the parent.
            _exit(status);
        }
        writers.push_back(child);
    }
    close(gate[0]);
    // This is the starting signal: with the last write end closed, both children's reads return 0.
    close(gate[1]);
    for (const pid_t child : writers) {
        int status = 0;
        // Both writers must have ended before the file is read below, or the count could be taken
        // too early.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    const auto ini = OpenProfile(kControlIni);
    TStringList names;
    ReadSectionNames(*ini, kPatternsSection, names);
    // The 2 patterns from kControlFile and 500 keys from each of the 2 writers.
    EXPECT_EQ(names.Count(), 1002);
    for (int writer = 0; writer < 2; ++writer) {
        for (int i = 0; i < 500; ++i) {
            const std::string key = "W" + std::to_string(writer) + "-" + std::to_string(i);
            // Stops at the first lost key, where EXPECT_EQ could report up to 1000 of them.
            ASSERT_EQ(ReadProfileText(*ini, kPatternsSection, key, "missing"), std::to_string(i))
                << key;
        }
    }
    EXPECT_EQ(ReadProfileText(*ini, kPatternsSection, "Boxes", ""), "127 65 65 65 65 65 127 0");
    EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"control.ini", "run"}));
}

TEST(ProfileFailures, AWriteCutShortByTheFileSizeLimitLeavesTheOldFile) {
    TempWindowsDir dir;
    // Makes the file longer than 4000 bytes, well over the limit of 2048 set below, so a complete
    // new copy cannot be written.
    const std::string before = kControlFile + std::string(4000, ';') + "\r\n";
    dir.Write("control.ini", before);
    const std::string outcome = RunInChild([] {
        // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write call fail with an error code that the profile code can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2048, 2048};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return std::string("setrlimit failed");
        }
        return ErrorOf([] {
            WriteProfileText(*OpenProfile(kControlIni), kPatternsSection, "Boxes",
                             "0 0 0 0 0 0 0 0");
        });
    });
    EXPECT_EQ(outcome, "Unable to write to control.ini");
    EXPECT_EQ(dir.Read("control.ini"), before);
    EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"control.ini", "run"}));
}

// Each case runs as an ordinary user, for whom permissions hold.
TEST(ProfileFailures, UnwritablePlacesRaiseTheErrorAndLeaveTheFile) {
    // arrange and write both run in the child, in that order; file is the name that the error
    // message must carry.
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> arrange;
        std::function<void()> write;
        std::string file;
    };
    const auto writeValue = [] {
        WriteProfileText(*OpenProfile(kControlIni), kPatternsSection, "Boxes", "1 1 1 1 1 1 1 1");
    };
    // Returns the action instead of doing it, so that the table can hold it until the child runs.
    // Both values are captured by copy, as the parameters are gone by then.
    const auto chmodPath = [](std::string relative, mode_t mode) {
        return [relative, mode](const std::filesystem::path& root) {
            chmod((root / relative).c_str(), mode);
        };
    };
    // Mode 0555 on the directory forbids adding, renaming or removing entries, even where
    // control.ini itself may be written. The last two rows restrict only the file. Renaming a new
    // file over it needs no rights on the old one, so the error there depends on the file's own
    // mode being respected.
    const Case cases[] = {
        {"read-only directory, write", chmodPath(".", 0555), writeValue, "control.ini"},
        {"read-only directory, erase", chmodPath(".", 0555),
         [] { EraseProfileSection(*OpenProfile(kControlIni), kPatternsSection); }, "control.ini"},
        {"read-only directory, delete a key", chmodPath(".", 0555),
         [] { DeleteProfileKey(*OpenProfile(kControlIni), kPatternsSection, "Weave"); },
         "control.ini"},
        {"read-only directory, new file", chmodPath(".", 0555),
         [] { WriteProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, "(None)"); },
         "win.ini"},
        {"read-only file", chmodPath("control.ini", 0444), writeValue, "control.ini"},
        {"unreadable file", chmodPath("control.ini", 0000), writeValue, "control.ini"},
    };
    for (const Case& c : cases) {
        TempWindowsDir dir;
        dir.Write("control.ini", kControlFile);
        const std::string outcome = RunWithoutPrivileges(dir.Path(), [&] {
            c.arrange(dir.Path());
            return ErrorOf(c.write);
        });
        EXPECT_EQ(outcome, "Unable to write to " + c.file) << c.name;
        // The modes set in the child stay on disk after it ends. They are put back so that the
        // file can be read here and the directory cleared, also when the tests run as an ordinary
        // user.
        chmod(dir.Path().c_str(), 0755);
        chmod((dir.Path() / "control.ini").c_str(), 0644);
        EXPECT_EQ(dir.Read("control.ini"), kControlFile) << c.name;
        EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"control.ini", "run"})) << c.name;
    }
}

TEST(ProfileFailures, AProfileDirectoryThatCannotBeCreatedRaisesTheError) {
    TempWindowsDir dir;
    const std::filesystem::path locked = dir.Path() / "locked";
    std::filesystem::create_directory(locked);
    // Names a directory that does not exist yet inside locked, so the write has to create it
    // first, which mode 0555 on locked forbids.
    setenv("WINDIR", (locked / "windows").c_str(), 1);  // put back by TempWindowsDir
    const std::string outcome = RunWithoutPrivileges(dir.Path(), [&] {
        chmod(locked.c_str(), 0555);
        return ErrorOf(
            [] { WriteProfileText(*OpenProfile(kControlIni), kPatternsSection, "Boxes", "0"); });
    });
    EXPECT_EQ(outcome, "Unable to write to control.ini");
    EXPECT_FALSE(std::filesystem::exists(locked / "windows"));
}

TEST(ProfileFailures, AnUnreadableFileReadsAsMissing) {
    TempWindowsDir dir;
    dir.Write("control.ini", kControlFile);
    const std::string outcome = RunWithoutPrivileges(dir.Path(), [] {
        // A bare name, which is found only if the child's working directory is dir.Path().
        chmod("control.ini", 0000);
        const auto ini = OpenProfile(kControlIni);
        TStringList names, lines;
        ReadSectionNames(*ini, kPatternsSection, names);
        ReadSectionLines(*ini, kPatternsSection, lines);
        // The child hands back one text, so the three results are joined: the default text, the
        // default number, and 0 names plus 0 lines, giving "(None) 7 0".
        return ReadProfileText(*ini, kPatternsSection, "Boxes", "(None)") + " " +
               std::to_string(ReadProfileInteger(*ini, kPatternsSection, "Boxes", 7)) + " " +
               std::to_string(names.Count() + lines.Count());
    });
    EXPECT_EQ(outcome, "(None) 7 0");
}

TEST(ProfileBadInput, FilesThatAreNoProperTextGiveDefaultsForWhatCannotBeFound) {
    std::string binary;
    // A fixed start value gives the same bytes in every run, so a failure can be repeated. The
    // unsigned arithmetic wraps around by definition, and the cast keeps bits 16 to 23 of each
    // state.
    unsigned state = 12345;
    for (int i = 0; i < 65536; ++i) {
        state = state * 1103515245u + 12345u;
        binary += static_cast<char>(state >> 16);
    }
    struct Case {
        std::string name, file, expectedPattern;
    };
    // The s suffix keeps the bytes after an embedded NUL, where a plain literal turned into a
    // string would end at it. A NUL in the key's own line makes that line count as absent, while
    // one in other lines does no harm. The long section line has no closing bracket and does not
    // name Desktop, so its key is not found.
    const Case cases[] = {
        {"binary", binary, "(None)"},
        {"binary, then the key", binary + "\n[Desktop]\nPattern=1 2 3 4 5 6 7 8\n",
         "1 2 3 4 5 6 7 8"},
        {"NUL in the key's line", "[Desktop]\nPattern=1 2\0 3\n"s, "(None)"},
        {"NUL elsewhere", "[Desk\0top]\nx=\0\n[Desktop]\nPattern=5\n"s, "5"},
        {"a 1 MB line before the key",
         "[Desktop]\n" + std::string(1 << 20, 'x') + "\nPattern=9 9 9 9 9 9 9 9\n",
         "9 9 9 9 9 9 9 9"},
        {"a 1 MB value", "[Desktop]\nPattern=" + std::string(1 << 20, '7') + "\n",
         std::string(255, '7')},
        {"a 1 MB section line", "[" + std::string(1 << 20, 'D') + "\nPattern=1\n", "(None)"},
        {"no final line end", "[Desktop]\r\nPattern=170 85", "170 85"},
        {"only line ends", "\n\r\n\r\r\n", "(None)"},
    };
    for (const Case& c : cases) {
        TempWindowsDir dir;
        dir.Write("win.ini", c.file);
        const auto ini = OpenProfile(kWinIni);
        EXPECT_EQ(ReadProfileText(*ini, kDesktopSection, kPatternKey, kNoneMarker),
                  c.expectedPattern)
            << c.name;
        EXPECT_EQ(ReadProfileInteger(*ini, kDesktopSection, "Missing", 42), 42) << c.name;
        TStringList names, lines;
        ReadSectionNames(*ini, kDesktopSection, names);
        ReadSectionLines(*ini, kDesktopSection, lines);
        // A key with an empty value is listed among the names but not among the lines, so there
        // may be fewer lines than names, never more.
        EXPECT_LE(lines.Count(), names.Count()) << c.name;

        // A write keeps every byte of the file it does not change.
        WriteProfileText(*ini, "Added", "Key", "value");
        const std::string after = dir.Read("win.ini");
        // Only the leading part is compared, because the new section is added after the old
        // content.
        EXPECT_EQ(after.substr(0, c.file.size()), c.file) << c.name;
        EXPECT_EQ(ReadProfileText(*ini, "Added", "Key", ""), "value") << c.name;
    }
}

TEST(ProfileBadInput, AProfileNameThatIsADirectoryOrAFifoReadsAsMissing) {
    TempWindowsDir dir;
    std::filesystem::create_directory(dir.Path() / "win.ini");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so code that
    // opened it like a plain file would hang the test.
    ASSERT_EQ(mkfifo((dir.Path() / "control.ini").c_str(), 0644), 0);
    EXPECT_EQ(ReadProfileText(*OpenProfile(kWinIni), kDesktopSection, kPatternKey, "d"), "d");
    EXPECT_EQ(ReadProfileText(*OpenProfile(kControlIni), kPatternsSection, "Boxes", "d"), "d");
    EXPECT_EQ(ErrorOf([] {
                  WriteProfileText(*OpenProfile(kControlIni), kPatternsSection, "Boxes", "0");
              }),
              "Unable to write to control.ini");
    // A write that renamed a new file into place would have turned the FIFO into a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / "control.ini"));
}

}  // namespace
