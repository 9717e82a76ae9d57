// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

// Runs `body` in a forked child and gives back the text it returned, or a description of how
// the child died. The child leaves by _exit, so nothing of the test program runs twice.
inline std::string RunInChild(const std::function<std::string()>& body) {
    int channel[2];
    if (pipe(channel) != 0) {
        return "pipe failed";
    }
    const pid_t child = fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        close(channel[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& error) {
            result = std::string("uncaught: ") + error.what();
        }
        const char* data = result.data();
        std::size_t left = result.size();
        while (left > 0) {
            const ssize_t count = write(channel[1], data, left);
            if (count <= 0) {
                break;
            }
            data += count;
            left -= static_cast<std::size_t>(count);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buffer[4096];
    ssize_t count;
    while ((count = read(channel[0], buffer, sizeof buffer)) > 0) {
        result.append(buffer, static_cast<std::size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child died, status " + std::to_string(status);
    }
    return result;
}

// Root gives up its rights for good and becomes the user "nobody". Only for a forked child.
inline bool BecomeNobody() {
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0 && geteuid() != 0;
}

// As RunInChild, but the child gives up root first (becoming "nobody", who is then given the
// directory tree), so that permission checks apply to it as to any user. Without root it runs
// as the current user.
inline std::string RunWithoutPrivileges(const std::filesystem::path& tree,
                                        const std::function<std::string()>& body) {
    return RunInChild([&]() -> std::string {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
            const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
            if (lchown(tree.c_str(), uid, gid) != 0) {
                return "cannot give the tree away";
            }
            for (const auto& entry : std::filesystem::recursive_directory_iterator(tree)) {
                if (lchown(entry.path().c_str(), uid, gid) != 0) {
                    return "cannot give the tree away";
                }
            }
            if (!BecomeNobody()) {
                return "cannot drop privileges";
            }
        }
        return body();
    });
}
