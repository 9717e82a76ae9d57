// SPDX-License-Identifier: GPL-3.0-or-later
// A live-settings store that the user does not own alone (another owner, writable by others, a
// link) is never read or written: the values stay in the process, as without a runtime
// directory, and the program says so once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "system/system_parameters.h"
#include "tests/support/temp_windows_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kSomeoneElse = 65534;
const std::string kPlanted = "border=77\n";
const std::string kWinIni = "[windows]\r\nBorderWidth=5\r\n";

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Border() {
    std::int16_t value = 0;
    SystemParametersInfo(SPI_GETBORDER, 0, &value, 0);
    return value;
}

// Runs `body` in a forked child, whose memory (and so its in-memory values) is its own, with its
// standard error going to `errors`; the child's text result.
std::string InChild(const fs::path& errors, const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        const std::string result = body();
        [[maybe_unused]] const ssize_t written = write(channel[1], result.data(), result.size());
        _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buffer[256];
    for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;) {
        result.append(buffer, static_cast<std::size_t>(count));
    }
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return result;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(PlantedSessionStore, IsNeitherReadNorWrittenAndTheValuesStayInTheProcess) {
    struct Case {
        const char* what;
        // Plants the store under `run`, the runtime directory, which is the user's own at first.
        std::function<void(const fs::path& run)> plant;
        bool needsRoot;  // to give files to someone else
    };
    const auto planted = [](const fs::path& run) {
        fs::create_directory(run / "backdrop");
        std::ofstream(run / "backdrop" / "system-parameters") << kPlanted;
    };
    const Case cases[] = {
        {"a runtime directory anyone may write",
         [&](const fs::path& run) {
             planted(run);
             fs::permissions(run, fs::perms::all);
         },
         false},
        {"a store directory of someone else",
         [&](const fs::path& run) {
             planted(run);
             ASSERT_EQ(lchown((run / "backdrop").c_str(), kSomeoneElse, kSomeoneElse), 0);
         },
         true},
        {"a store directory others may write",
         [&](const fs::path& run) {
             planted(run);
             fs::permissions(run / "backdrop", fs::perms::all);
         },
         false},
        {"a store directory that is a link",
         [&](const fs::path& run) {
             fs::create_directory(run / "elsewhere");
             std::ofstream(run / "elsewhere" / "system-parameters") << kPlanted;
             fs::create_directory_symlink(run / "elsewhere", run / "backdrop");
         },
         false},
        {"a store file of someone else",
         [&](const fs::path& run) {
             planted(run);
             ASSERT_EQ(lchown((run / "backdrop" / "system-parameters").c_str(), kSomeoneElse,
                              kSomeoneElse),
                       0);
         },
         true},
        {"a store file others may write",
         [&](const fs::path& run) {
             planted(run);
             fs::permissions(run / "backdrop" / "system-parameters", fs::perms::owner_read |
                                                                         fs::perms::owner_write |
                                                                         fs::perms::others_write);
         },
         false},
        {"a store file that is a link",
         [&](const fs::path& run) {
             fs::create_directory(run / "backdrop");
             std::ofstream(run / "planted") << kPlanted;
             fs::create_symlink(run / "planted", run / "backdrop" / "system-parameters");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0) {
            continue;  // only root can give a file away
        }
        TempWindowsDir dir;
        dir.Write("win.ini", kWinIni);
        const fs::path run = dir.Path() / "run";
        c.plant(run);
        const std::string before = Read(run / "backdrop" / "system-parameters");

        const fs::path errors = dir.Path() / "errors";
        EXPECT_EQ(InChild(errors,
                          [] {
                              const int first = Border();
                              const int set = SystemParametersInfo(SPI_SETBORDER, 9, nullptr,
                                                                   SPIF_SENDWININICHANGE);
                              return std::to_string(first) + " " + std::to_string(set) + " " +
                                     std::to_string(Border());
                          }),
                  "5 1 9");
        // Each program keeps its own: the next one starts from win.ini again.
        EXPECT_EQ(InChild(dir.Path() / "more errors", [] { return std::to_string(Border()); }),
                  "5");
        EXPECT_EQ(Occurrences(Read(errors), "not the user's own"), 1u) << Read(errors);
        EXPECT_EQ(Read(run / "backdrop" / "system-parameters"), before);
        fs::permissions(run, fs::perms::owner_all);
    }
}

// The store of the user's own is used as before, and the check does not stand in its way.
TEST(PlantedSessionStore, AStoreOfTheUsersOwnIsShared) {
    TempWindowsDir dir;
    dir.Write("win.ini", kWinIni);
    const fs::path errors = dir.Path() / "errors";
    EXPECT_EQ(InChild(errors,
                      [] {
                          return std::to_string(SystemParametersInfo(SPI_SETBORDER, 9, nullptr,
                                                                     SPIF_SENDWININICHANGE));
                      }),
              "1");
    EXPECT_EQ(InChild(errors, [] { return std::to_string(Border()); }), "9");
    EXPECT_EQ(Read(errors), "");
    struct stat status {};
    ASSERT_EQ(stat((dir.Path() / "run" / "backdrop" / "system-parameters").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

}  // namespace
