// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <vector>

// Notices of any change in a few directories (inotify). A directory that does not exist yet is
// watched for through its parent and watched itself once it appears, so that a profile or
// session store made after the start is followed too. The parent of each directory is watched as
// well: a directory removed while some process still works in it is never reported as gone by
// the kernel, but its parent reports the name going, and the one made anew is followed instead.
class TDirectoryWatch {
  public:
    using Directories = std::function<std::vector<std::filesystem::path>()>;

    explicit TDirectoryWatch(std::vector<std::filesystem::path> directories);
    // The directories are asked for again after every change, so that a set that changes (a
    // profile file that becomes a link into another directory) is followed as it is.
    explicit TDirectoryWatch(Directories directories);
    ~TDirectoryWatch();
    TDirectoryWatch(const TDirectoryWatch&) = delete;
    TDirectoryWatch& operator=(const TDirectoryWatch&) = delete;

    int Descriptor() const { return descriptor_; }
    // Reads every notice waiting; true when any of them concerns a watched directory's contents.
    bool TakeChanges();

  private:
    void Arm(const std::filesystem::path& directory);
    void Drop(const std::filesystem::path& directory);
    bool WatchedItself(const std::filesystem::path& directory) const;
    // The directories whose own entry `name` in `watched` is.
    bool NamesTarget(const std::filesystem::path& watched, const char* name) const;
    void Follow(std::vector<std::filesystem::path> directories);

    int descriptor_ = -1;
    Directories provider_;
    std::vector<std::filesystem::path> directories_;
    std::map<int, std::filesystem::path> watches_;  // watch -> the directory or parent watched
};
