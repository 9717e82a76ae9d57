// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "desktop/form1.h"
#include "editor/form2.h"
#include "platform/ui/application.h"
#include "profile/profile.h"
#include "system/system_parameters.h"
#include "tests/support/temp_windows_dir.h"
#include "tests/support/ui/test_driver.h"

// One Desktop window per test in a fresh Windows directory (profile directory, current directory
// and session store), with message boxes captured instead of shown.
class DesktopWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test is a fresh run of the program: nothing has touched the catalogue yet.
        PatternsChanged = false;
        Application->SetMessageSink(
            [this](const TMessageRecord& message) { messages_.push_back(message); });
    }

    void TearDown() override {
        form_.reset();
        Form1 = nullptr;
        Application->SetMessageSink(nullptr);
    }

    // Creates the window, as start-up does, and activates it: the load runs.
    TForm1& OpenDesktop() {
        form_ = std::make_unique<TForm1>();
        Form1 = form_.get();
        ui_test::ShowAndActivate(*form_);
        return *form_;
    }

    // Every setting OK stores, by the user's input and away from what a fixture's win.ini holds
    // (pattern Weave, tiled, leaves.bmp, delay 3, granularity 8, border 4, spacing 70, both
    // check boxes turned over), so that each of OK's writes changes the file.
    void ChangeEverySetting(TForm1& form) {
        ui_test::SelectAllAndType(*form.ComboBox1, "Weave");
        ui_test::Click(*form.RadioButton1);
        ui_test::PickItem(*form.ComboBox2, form.ComboBox2->Items().IndexOf("leaves.bmp"));
        ui_test::SelectAllAndType(*form.SpinEdit1, "3");
        ui_test::SelectAllAndType(*form.SpinEdit2, "8");
        ui_test::SelectAllAndType(*form.SpinEdit3, "4");
        ui_test::SelectAllAndType(*form.SpinEdit4, "70");
        ui_test::Click(*form.CheckBox1);
        ui_test::Click(*form.CheckBox2);
    }

    std::string Stored(const char* file, const char* section, const char* key) const {
        return ReadProfileText(TIniFile(file), section, key, "<missing>");
    }
    std::string WinIniValue(const char* section, const char* key) const {
        return Stored("win.ini", section, key);
    }

    std::vector<std::string> Items(TComboBox& combo) const {
        std::vector<std::string> items;
        for (int i = 0; i < combo.Items().Count(); ++i) {
            items.push_back(combo.Items().Get(i));
        }
        return items;
    }

    TempWindowsDir dir_;
    std::vector<TMessageRecord> messages_;
    std::unique_ptr<TForm1> form_;
};

// The running system's value of a parameter, as any program would query it.
inline int LiveParameter(std::uint16_t action) {
    std::int16_t value = 0;
    SystemParametersInfo(action, 0, &value, 0);
    return value;
}

// Sets a running system's value as another program would, without storing it.
inline void SetLiveParameter(std::uint16_t action, std::uint16_t value) {
    SystemParametersInfo(action, value, nullptr, SPIF_SENDWININICHANGE);
}

// Files written while this is in force may not grow beyond `bytes`: a write that would makes the
// writer fail, for root as for anyone (the limit is the process's, not the file's permissions).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};
