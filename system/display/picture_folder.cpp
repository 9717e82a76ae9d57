// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/display/picture_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/files/base_directories.h"
#include "platform/files/file_descriptor.h"
#include "platform/files/replacement_file.h"
#include "system/display/display_report.h"
#include "system/display/picture_names.h"
#include "system/display/png_encoding.h"

namespace {

// Creates each missing directory of an absolute path; true when the path is a directory.
bool MakeDirectories(const std::string& path) {
    // Each round takes the path up to the next slash, starting past the root's own. "/a/b" gives
    // "/a", then the whole path, since substr with npos takes everything.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // An existing entry passes here even when it is a plain file; the next mkdir or the final
        // stat then fails.
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void RemoveOtherScenes(int directory, std::uint64_t keep) {
    // A second descriptor, because closedir closes the one given to fdopendir while the caller
    // goes on using its own.
    const int listing = openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return;
    }
    DIR* entries = fdopendir(listing);
    if (!entries) {
        // A failed fdopendir has not taken the descriptor over, so it is closed here.
        close(listing);
        return;
    }
    // Names are gathered first and removed after the listing is closed, so that the directory does
    // not change while readdir walks it.
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(entries)) {
        const std::string name = entry->d_name;
        if (IsPictureOfOtherScene(name, keep)) {
            stale.push_back(name);
        }
    }
    closedir(entries);
    for (const std::string& name : stale) {
        struct stat status {};
        // A symbolic link is not followed and so does not count as a regular file: it stays, as
        // does a directory of such a name.
        if (fstatat(directory, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode)) {
            unlinkat(directory, name.c_str(), 0);
        }
    }
}

}  // namespace

std::string PictureDirectory() {
    const std::filesystem::path data = DataHome();
    return data.empty() ? std::string() : data.string() + "/backdrop";
}

std::optional<TPictureFile> KeepPicture(const std::string& directory, const std::string& name,
                                        const TRaster& picture) {
    if (directory.empty() || !MakeDirectories(directory)) {
        ReportDisplayProblem("cannot make the folder for the desktop pictures " + directory);
        return std::nullopt;
    }
    // From here on the folder is reached through this descriptor, so the check and the write
    // concern the same directory even if its path is renamed meanwhile.
    const FileDescriptor folder(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) {
        ReportDisplayProblem("cannot open the folder for the desktop pictures " + directory);
        return std::nullopt;
    }
    // A write killed or cut short by a power loss left its temporary file: it goes now.
    RemoveTemporaryFilesOfEndedWriters(folder.Get());
    struct stat status {};
    // A file of this name holds this very picture: it was written whole, under a rename.
    if (fstatat(folder.Get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode)) {
        // The picture is encoded only when no regular file has the name, so a scene seen before
        // costs one fstatat.
        const std::string bytes = EncodePng(picture);
        ReplacementFile file(folder.Get(), name, 0644, false);
        CommitOptions options;
        options.flushToDisk = true;
        // The order matters: Commit is reached only with a non-empty encoding that was appended
        // whole.
        if (bytes.empty() || !file.Append(bytes) || file.Commit(options) != CommitOutcome::kDone) {
            ReportDisplayProblem("cannot write the desktop picture " + directory + "/" + name);
            return std::nullopt;
        }
    }
    TPictureFile file;
    file.Path = directory + "/" + name;
    // When no URI can be made, Uri stays empty and the file is still returned. The string belongs
    // to the caller, hence g_free.
    if (gchar* uri = g_filename_to_uri(file.Path.c_str(), nullptr, nullptr)) {
        file.Uri = uri;
        g_free(uri);
    }
    return file;
}

void RemovePicturesOfOtherScenes(const std::string& directory, std::uint64_t keep) {
    const FileDescriptor folder(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Valid()) {
        RemoveOtherScenes(folder.Get(), keep);
    }
}
