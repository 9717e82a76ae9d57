#pragma once

#include <filesystem>
#include <map>
#include <vector>

// Notices of any change in a few directories (inotify). A directory that does not exist yet is
// watched for through its parent and watched itself once it appears, so that a profile or
// session store made after the start is followed too.
class TDirectoryWatch {
  public:
    explicit TDirectoryWatch(std::vector<std::filesystem::path> directories);
    ~TDirectoryWatch();
    TDirectoryWatch(const TDirectoryWatch&) = delete;
    TDirectoryWatch& operator=(const TDirectoryWatch&) = delete;

    int Descriptor() const { return descriptor_; }
    // Reads every notice waiting; true when any of them concerns a watched directory's contents.
    bool TakeChanges();

  private:
    void Arm(const std::filesystem::path& directory);
    bool WatchedItself(const std::filesystem::path& directory) const;

    int descriptor_ = -1;
    std::vector<std::filesystem::path> directories_;
    std::map<int, std::filesystem::path> watches_;  // watch -> the directory or parent watched
};
