// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh Windows directory for one test: it is the profile directory ($WINDIR) and the current
// directory, and the system-parameter session store ($XDG_RUNTIME_DIR) lives in it too, so
// nothing leaks from one test to the next. Everything is put back and removed afterwards.
class TempWindowsDir {
  public:
    TempWindowsDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "windir-XXXXXX").string();
        if (mkdtemp(templ.data()) == nullptr) {
            std::abort();
        }
        path_ = templ;
        // The runtime directory is the user's own, as the session store requires.
        std::filesystem::create_directory(path_ / "run");
        std::filesystem::permissions(path_ / "run", std::filesystem::perms::owner_all);
        oldCwd_ = std::filesystem::current_path();
        Save("WINDIR", oldWindir_, hadWindir_);
        Save("XDG_RUNTIME_DIR", oldRuntime_, hadRuntime_);
        setenv("WINDIR", path_.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (path_ / "run").c_str(), 1);
        std::filesystem::current_path(path_);
    }
    ~TempWindowsDir() {
        std::filesystem::current_path(oldCwd_);
        Restore("WINDIR", oldWindir_, hadWindir_);
        Restore("XDG_RUNTIME_DIR", oldRuntime_, hadRuntime_);
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempWindowsDir(const TempWindowsDir&) = delete;
    TempWindowsDir& operator=(const TempWindowsDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    void Write(const std::string& name, const std::string& content) const {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out << content;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path_ / name); }

  private:
    static void Save(const char* name, std::string& value, bool& had) {
        const char* old = std::getenv(name);
        had = old != nullptr;
        value = had ? old : "";
    }
    static void Restore(const char* name, const std::string& value, bool had) {
        if (had) {
            setenv(name, value.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    std::filesystem::path path_;
    std::filesystem::path oldCwd_;
    std::string oldWindir_, oldRuntime_;
    bool hadWindir_ = false, hadRuntime_ = false;
};
