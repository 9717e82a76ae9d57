// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/file_search.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_windows_dir.h"

namespace {

// One of every kind of entry a search meets.
class FileSearchTest : public ::testing::Test {
  protected:
    // The tests search by bare names, so they rely on this directory being the current one.
    void SetUp() override {
        for (const char* name : {"A.SCR", "b.scr", "Mixed.Scr", "note.txt", "x.scrx", "ab.bmp",
                                 ".hidden.scr", "sub/inner.scr", "sub/.dot"}) {
            // Makes "sub" before the first file in it is written; for a plain name the parent is
            // the directory itself and nothing happens.
            std::filesystem::create_directories((dir_.Path() / name).parent_path());
            dir_.Write(name, "x");
        }
        dir_.Write("readonly.scr", "x");
        chmod((dir_.Path() / "readonly.scr").c_str(), 0444);
        std::filesystem::create_directory(dir_.Path() / "folder.scr");
        // A relative target is resolved from the link's own directory, so this reaches the b.scr
        // beside it.
        std::filesystem::create_symlink("b.scr", dir_.Path() / "link.scr");
        // No gone.scr is ever made, so the link's name matches "*.scr" but leads to no file.
        std::filesystem::create_symlink("gone.scr", dir_.Path() / "dangling.scr");
        std::filesystem::create_directory_symlink("folder.scr", dir_.Path() / "dirlink.scr");
        // A FIFO matches the mask too, yet is no regular file; opening it for reading would block
        // with no writer.
        mkfifo((dir_.Path() / "pipe.scr").c_str(), 0600);
    }

    // Directory order is unspecified, so results are sorted before comparing. Byte order puts
    // capitals first: "Mixed.Scr" comes before "ab.bmp".
    static std::vector<std::string> Sorted(std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    }

    TempWindowsDir dir_;
};

TEST_F(FileSearchTest, FindsRegularVisibleFilesMatchingTheMaskInAnyCase) {
    struct Case {
        const char* mask;
        std::vector<std::string> found;  // in byte order
    };
    const Case cases[] = {
        {"*.scr", {"A.SCR", "Mixed.Scr", "b.scr", "link.scr", "readonly.scr"}},
        {"*.SCR", {"A.SCR", "Mixed.Scr", "b.scr", "link.scr", "readonly.scr"}},
        {"?.scr", {"A.SCR", "b.scr"}},
        {"a*", {"A.SCR", "ab.bmp"}},
        {"*.bmp", {"ab.bmp"}},
        {"*x*.*", {"Mixed.Scr", "x.scrx"}},  // "note.txt" has no "." after its "x"
        {"*.scr?", {"x.scrx"}},
        {"note.txt", {"note.txt"}},
        {"*.ico", {}},
        {"inner.scr", {}},  // only the current directory
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sorted(FindFiles(c.mask)), c.found) << c.mask;
    }
}

TEST_F(FileSearchTest, NamesKeepTheirOwnLettersAndEveryFileIsFoundOnce) {
    // Comparing the whole list, not just membership, makes a file returned twice fail. The eight
    // names leave out the hidden file, both folders, the link to a folder, the dangling link and
    // the FIFO.
    const std::vector<std::string> found = FindFiles("*");
    EXPECT_EQ(Sorted(found),
              (std::vector<std::string>{"A.SCR", "Mixed.Scr", "ab.bmp", "b.scr", "link.scr",
                                        "note.txt", "readonly.scr", "x.scrx"}));
}

TEST_F(FileSearchTest, ExistenceCountsOnlyARegularVisibleFile) {
    struct Case {
        const char* path;
        bool exists;
    };
    // Unlike the mask search, this look-up accepts a path with directories. Hidden is judged by
    // the last name: "./b.scr" counts although the path starts with a dot, while "sub/.dot" does
    // not.
    const Case cases[] = {
        {"b.scr", true},         {"readonly.scr", true},
        {"link.scr", true},      {"sub/inner.scr", true},
        {"./b.scr", true},       {"B.SCR", false},  // the file system's own letter case
        {"folder.scr", false},   {"dirlink.scr", false},
        {".hidden.scr", false},  {"sub/.dot", false},
        {"dangling.scr", false}, {"pipe.scr", false},
        {"missing.scr", false},  {"", false},
        {"sub/", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
    }
    // An absolute path must work as well as the relative ones above.
    EXPECT_TRUE(FileExists((dir_.Path() / "b.scr").string()));
}

}  // namespace
