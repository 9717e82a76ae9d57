// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/file_search.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

namespace {

// Finds files by mask in the current directory and tests single paths, with the same two rules for
// both: no hidden names, and regular files only, links followed. FindFiles checks the name before
// the file type, so stat is called only for matching entries. Only A to Z are folded; other bytes,
// such as those of accented letters in UTF-8, must match exactly.
char FoldLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// "*" matches any run of characters, "?" any one; letters match in either case. Going back only to
// the last star is enough, and keeps a mask full of stars from taking exponential time.
bool MatchesMask(std::string_view name, std::string_view mask) {
    std::size_t n = 0, m = 0;
    // The last star's place in the mask and where its run ends in the name. For "abcab" and "*ab",
    // "ab" matches at 0 but the mask is used up at "c"; the run then grows to 1, 2 and 3
    // characters, and "ab" matches at the end.
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() &&
                   (mask[m] == '?' || FoldLetter(mask[m]) == FoldLetter(name[n]))) {
            ++n;
            ++m;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') {
        ++m;
    }
    return m == mask.size();
}

// An empty name counts as hidden, so FileExists("pictures/") is false.
bool IsHiddenName(std::string_view name) {
    return name.empty() || name.front() == '.';
}

// A symbolic link counts as the file it names.
bool IsRegularFile(int directoryFd, const char* name) {
    struct stat status {};
    return ::fstatat(directoryFd, name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::vector<std::string> FindFiles(std::string_view mask) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir("."), ::closedir);
    if (!directory) {
        return names;
    }
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name = entry->d_name;
        if (IsHiddenName(name) || !MatchesMask(name, mask)) {
            continue;
        }
        // Some file systems report DT_UNKNOWN, and a link's own type says nothing of its target,
        // so these two need a stat.
        const bool regular =
            entry->d_type == DT_REG || ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
                                        IsRegularFile(::dirfd(directory.get()), entry->d_name));
        if (regular) {
            names.emplace_back(name);
        }
    }
    return names;
}

bool FileExists(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return !IsHiddenName(name) && IsRegularFile(AT_FDCWD, std::string(path).c_str());
}
