// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/whole_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_windows_dir.h"

namespace {

// Checks reading a whole file into a string: its bytes and mode, the outcome for each kind of
// directory entry, and the size limit. Files are written through a TempWindowsDir but read by bare
// name from AT_FDCWD, so the tests need that directory to be the working directory while the
// object lives.
TEST(ReadWholeFile, ReadsARegularFileWholeAndGivesItsMode) {
    TempWindowsDir dir;
    std::string big(200000, 'x');
    // One odd byte deep in the file makes a lost, repeated or misplaced block show up in the
    // comparison.
    big[123457] = 'y';
    dir.Write("big", big);
    std::filesystem::permissions(dir.Path() / "big", std::filesystem::perms(0640));
    // Old text in the buffer must be replaced, not added to.
    std::string bytes = "old";
    mode_t mode = 0;
    ASSERT_EQ(ReadWholeFile(AT_FDCWD, "big", bytes, {}, &mode), ReadOutcome::kRead);
    EXPECT_EQ(bytes, big);
    EXPECT_EQ(mode, 0640u);

    dir.Write("empty", "");
    // An empty file counts as read, and it must clear the 200000 bytes left from the read before.
    ASSERT_EQ(ReadWholeFile(AT_FDCWD, "empty", bytes), ReadOutcome::kRead);
    EXPECT_EQ(bytes, "");
}

TEST(ReadWholeFile, TellsAMissingFileFromOneThatCannotBeRead) {
    TempWindowsDir dir;
    dir.Write("target", "linked");
    std::filesystem::create_symlink("target", dir.Path() / "link");
    std::filesystem::create_directory(dir.Path() / "directory");
    ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
    ReadOptions noLinks;
    noLinks.followLinks = false;
    struct Case {
        const char* name;
        ReadOptions options;
        ReadOutcome outcome;
    };
    const Case cases[] = {
        {"missing", {}, ReadOutcome::kMissing},
        {"directory", {}, ReadOutcome::kFailed},
        // Opened without blocking, so no writer is waited for.
        {"fifo", {}, ReadOutcome::kFailed},
        {"link", {}, ReadOutcome::kRead},
        {"link", noLinks, ReadOutcome::kFailed},
    };
    for (const Case& c : cases) {
        std::string bytes;
        EXPECT_EQ(ReadWholeFile(AT_FDCWD, c.name, bytes, c.options), c.outcome) << c.name;
    }
}

TEST(ReadWholeFile, RefusesAFileOverTheLimitAndTakesOneAtIt) {
    TempWindowsDir dir;
    dir.Write("at", std::string(100, 'a'));
    dir.Write("over", std::string(101, 'a'));
    ReadOptions limited;
    // The limit is inclusive: 100 bytes pass, and 101 are refused outright instead of being cut to
    // 100.
    limited.maxSize = 100;
    std::string bytes;
    EXPECT_EQ(ReadWholeFile(AT_FDCWD, "at", bytes, limited), ReadOutcome::kRead);
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_EQ(ReadWholeFile(AT_FDCWD, "over", bytes, limited), ReadOutcome::kFailed);
}

}  // namespace
