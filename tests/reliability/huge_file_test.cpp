// SPDX-License-Identifier: GPL-3.0-or-later
// A win.ini of several gigabytes (a link to a sparse file, say) read and written by a process
// whose address space is smaller than the file: reads and writes go through it in bounded memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>

#include "platform/strings/exceptions.h"
#include "platform/strings/string_list.h"
#include "profile/profile.h"
#include "profile/profile_names.h"
#include "reliability_support.h"
#include "tests/support/error_of.h"
#include "tests/support/temp_windows_dir.h"

namespace {

constexpr std::uint64_t kFileSize = 6ULL << 30;
// As `ulimit -v 4000000`: less than the file, far more than the programs need.
constexpr rlim_t kAddressSpace = 4000000ULL * 1024;
// What the child may have used at its peak, well under the file's size.
constexpr long kPeakLimitKilobytes = 256 * 1024;

const std::string kHead = "[Desktop]\r\nPattern=1 2 3 4 5 6 7 8\r\nWallpaper=(None)\r\n";
const std::string kTail = "\r\n[windows]\r\nBorderWidth=7\r\n";

bool WriteAt(int fd, const std::string& bytes, std::uint64_t offset) {
    return pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
           static_cast<ssize_t>(bytes.size());
}

std::string BytesAt(const std::filesystem::path& path, std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    const int fd = open(path.c_str(), O_RDONLY);
    const ssize_t got = pread(fd, bytes.data(), count, static_cast<off_t>(offset));
    close(fd);
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
}

// The child's steps, each a number for its exit status when it goes wrong.
int ReadAndWriteUnderTheLimit() {
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer reserves far more address space than this for itself.
    const rlimit space{kAddressSpace, kAddressSpace};
    if (setrlimit(RLIMIT_AS, &space) != 0) {
        return 10;
    }
#endif
    const auto ini = OpenProfile(kWinIni);
    if (ReadProfileText(*ini, kDesktopSection, kPatternKey, "") != "1 2 3 4 5 6 7 8") {
        return 11;
    }
    // Past the gigabytes of zero bytes, which make one line that is no key.
    if (ReadProfileInteger(*ini, kWindowsSection, kBorderWidthKey, 0) != 7 ||
        ReadProfileText(*ini, kWindowsSection, "Missing", "default") != "default") {
        return 12;
    }
    TStringList names;
    ReadSectionNames(*ini, kWindowsSection, names);
    TStringList lines;
    ReadSectionLines(*ini, kDesktopSection, lines);
    if (names.Count() != 1 || lines.Count() != 2) {
        return 13;
    }
    // In place at the end, and a new line there.
    WriteProfileText(*ini, kWindowsSection, kBorderWidthKey, "9");
    WriteProfileText(*ini, kWindowsSection, "CoolSwitch", "1");
    if (ReadProfileInteger(*ini, kWindowsSection, kBorderWidthKey, 0) != 9 ||
        ReadProfileInteger(*ini, kWindowsSection, "CoolSwitch", 0) != 1) {
        return 14;
    }
    // A disk that cannot take the new file: the old one stays as it is.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{1ULL << 30, 1ULL << 30};
    if (setrlimit(RLIMIT_FSIZE, &size) != 0) {
        return 15;
    }
    if (ErrorOf([&] { WriteProfileText(*ini, kWindowsSection, kBorderWidthKey, "5"); }) !=
        "Unable to write to win.ini") {
        return 16;
    }
    return 0;
}

TEST(HugeFile, ASparseMultiGigabyteWinIniReadsAndWritesInBoundedMemory) {
    TempWindowsDir dir;
    // The file lives beside the profile directory's own files, win.ini a link to it.
    const std::filesystem::path huge = dir.Path() / "huge.ini";
    {
        const int fd = open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(WriteAt(fd, kHead, 0));
        ASSERT_TRUE(WriteAt(fd, kTail, kFileSize - kTail.size()));
        close(fd);
    }
    std::filesystem::create_symlink(huge, dir.Path() / "win.ini");

    const pid_t child = ForkChild(ReadAndWriteUnderTheLimit);
    ASSERT_GT(child, 0);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(usage.ru_maxrss, kPeakLimitKilobytes);

    // The two writes changed the tail only; the failed third left the file as the second made it.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "win.ini"));
    const std::string tail = "\r\n[windows]\r\nBorderWidth=9\r\nCoolSwitch=1\r\n";
    EXPECT_EQ(std::filesystem::file_size(huge), kFileSize + tail.size() - kTail.size());
    EXPECT_EQ(BytesAt(huge, 0, kHead.size()), kHead);
    EXPECT_EQ(BytesAt(huge, kFileSize - kTail.size(), tail.size()), tail);
    EXPECT_EQ(BytesAt(huge, kFileSize / 2, 4), std::string(4, '\0'));
    // Holes stayed holes: the new file takes no more room than the old one did.
    struct stat written {};
    ASSERT_EQ(stat(huge.c_str(), &written), 0);
    EXPECT_LT(written.st_blocks * 512, 1 << 20);
    EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"huge.ini", "run", "win.ini"}));
}

}  // namespace
