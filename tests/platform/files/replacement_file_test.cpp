// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/replacement_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_descriptor.h"
#include "tests/support/temp_windows_dir.h"

namespace {

// Checks replacing a file through a hidden temporary file beside it, and clearing away temporary
// files that writers left behind. The first test fixes which names count as a target's temporary
// files, and the second uses the process number in such a name to tell ended writers from live
// ones. The AtomicReplace fixture puts opening the directory, appending and committing into one
// Replace call, so its tests choose options and then look at what the directory holds.
TEST(IsTemporaryFileOf, MatchesOnlyTheHiddenNumberedNameOfThatFile) {
    struct Case {
        const char* name;
        bool matches;
    };
    // The accepted form is a dot, the target's name, ".new-", digits, a hyphen and digits, with
    // nothing more on either side. So ".store.new--0" fails for want of the first number and
    // ".store.new-1-0x" for the letter at its end.
    const Case cases[] = {
        {".store.new-1-0", true},    {".store.new-123456-99", true},
        {"store.new-1-0", false},    {".store.new-1-", false},
        {".store.new--0", false},    {".store.new-1", false},
        {".store.new-a-0", false},   {".store.new-1-0x", false},
        {".store.new-1-0-2", false}, {".store.new-1-0/", false},
        {".Store.new-1-0", false},   {".store.old-1-0", false},
        {".stores.new-1-0", false},  {"..store.new-1-0", false},
        {".store", false},           {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsTemporaryFileOf(c.name, "store"), c.matches) << c.name;
    }
}

// The temporary files of writers that have ended go; those of a live writer, and names of any
// other kind, stay.
TEST(TemporaryFilesOfEndedWriters, GoWhileThoseOfLiveWritersAndOtherFilesStay) {
    TempWindowsDir dir;
    const pid_t ended = fork();
    if (ended == 0) {
        // _exit ends the child without running the exit handlers or flushing the output buffers it
        // shares by copy with the test program.
        _exit(0);
    }
    // Until it is waited for, an ended child still holds its process number and would look alive
    // to a check by number.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string dead = std::to_string(ended);
    const std::string live = "1";  // init runs as long as the system does
    struct Case {
        std::string name;
        bool stays;
    };
    // Two forms go when their writer has ended: ".new-" with a process number and a second number,
    // and ".seed-" with a process number alone. With the numbers swapped between the forms, or
    // without the leading dot, a name stays even though its process is dead.
    const std::vector<Case> cases = {
        {".win.ini.new-" + dead + "-0", false},
        {".desktop-00ff.png.new-" + dead + "-3", false},
        {".DRIFT.SCR.seed-" + dead, false},
        {".win.ini.new-" + live + "-0", true},
        {".DRIFT.SCR.seed-" + live, true},
        {"win.ini.new-" + dead + "-0", true},
        {".win.ini.new-" + dead, true},
        {".win.ini.seed-" + dead + "-0", true},
        {".win.ini.lock", true},
        {"win.ini", true},
    };
    for (const Case& c : cases) {
        dir.Write(c.name, "x");
    }
    const FileDescriptor directory(open(dir.Path().c_str(), O_RDONLY | O_DIRECTORY));
    RemoveTemporaryFilesOfEndedWriters(directory.Get());
    for (const Case& c : cases) {
        EXPECT_EQ(dir.Exists(c.name), c.stays) << c.name;
    }
}

struct ReplaceOptions {
    mode_t creationMode = 0666;
    // When set, this is the mode the finished file has, whatever creationMode says; when empty,
    // the creation mode stands.
    std::optional<mode_t> keptMode;
    bool flushToDisk = false;
    bool removeLeftovers = false;
};

class AtomicReplace : public ::testing::Test {
  protected:
    bool Replace(std::string_view bytes, const ReplaceOptions& options) {
        const FileDescriptor directory(::open(dir_.Path().c_str(), O_RDONLY | O_DIRECTORY));
        // Declared after the directory's descriptor, so it is destroyed before it. Both are gone
        // when Replace returns, so the tests see the directory as the destructor leaves it.
        ReplacementFile file(directory.Get(), "store", options.creationMode,
                             options.removeLeftovers);
        CommitOptions commit;
        commit.keptMode = options.keptMode;
        commit.flushToDisk = options.flushToDisk;
        // A failed Append skips the commit, and any outcome but kDone counts as failure.
        return file.Append(bytes) && file.Commit(commit) == CommitOutcome::kDone;
    }
    std::filesystem::perms ModeOf(const char* name) const {
        return std::filesystem::status(dir_.Path() / name).permissions();
    }

    TempWindowsDir dir_;
};

TEST_F(AtomicReplace, PutsTheBytesInPlaceWithTheAskedModeAndLeavesNoTemporaryFile) {
    ReplaceOptions options;
    options.creationMode = 0600;
    ASSERT_TRUE(Replace("first", options));
    EXPECT_EQ(dir_.Read("store"), "first");
    EXPECT_EQ(ModeOf("store"), std::filesystem::perms(0600));

    // creationMode is still 0600 here, so finding 0640 below shows that the kept mode wins.
    options.keptMode = 0640;
    options.flushToDisk = true;
    ASSERT_TRUE(Replace("second", options));
    EXPECT_EQ(dir_.Read("store"), "second");
    EXPECT_EQ(ModeOf("store"), std::filesystem::perms(0640));
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        const std::string name = entry.path().filename().string();
        // Besides the target only an entry called "run" may be there; a leftover temporary file
        // fails the test under its own name.
        EXPECT_TRUE(name == "store" || name == "run") << name;
    }
}

TEST_F(AtomicReplace, RemovesLeftoversOnlyWhenAsked) {
    dir_.Write(".store.new-77-3", "dead");
    // The letter where a number belongs makes this no temporary file of "store", so it outlives
    // even the replacement that removes leftovers.
    dir_.Write(".store.new-x-3", "kept");
    ReplaceOptions options;
    ASSERT_TRUE(Replace("first", options));
    EXPECT_TRUE(dir_.Exists(".store.new-77-3"));

    options.removeLeftovers = true;
    ASSERT_TRUE(Replace("second", options));
    EXPECT_FALSE(dir_.Exists(".store.new-77-3"));
    EXPECT_EQ(dir_.Read(".store.new-x-3"), "kept");
    EXPECT_EQ(dir_.Read("store"), "second");
}

TEST_F(AtomicReplace, AFailedRenameLeavesTheTargetAndNoTemporaryFile) {
    // A directory under the name cannot be replaced by a file.
    std::filesystem::create_directory(dir_.Path() / "store");
    // A file inside shows whether the directory was left alone or emptied on the way to the
    // failure.
    dir_.Write("store/inside", "kept");
    EXPECT_FALSE(Replace("bytes", ReplaceOptions{}));
    EXPECT_EQ(dir_.Read("store/inside"), "kept");
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        EXPECT_FALSE(IsTemporaryFileOf(entry.path().filename().string(), "store"));
    }
}

}  // namespace
