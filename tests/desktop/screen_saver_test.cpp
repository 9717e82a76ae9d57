// SPDX-License-Identifier: GPL-3.0-or-later
// Test and Setup start the chosen screen saver; Help shows its message.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "desktop_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class DesktopScreenSaverTest : public DesktopWindowTest {
  protected:
    void SetUp() override {
        DesktopWindowTest::SetUp();
        fifo_ = dir_.Path() / "started.fifo";
        ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    }

    // An executable that reports its own file name and its arguments, one a line, through the
    // FIFO, so the test can wait for it without sleeping.
    void WriteRecorder(const std::string& name) const {
        dir_.Write(name,
                   "#!/bin/sh\n"
                   "{ basename \"$0\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                       fifo_.string() + "'\n");
        std::filesystem::permissions(dir_.Path() / name, std::filesystem::perms::owner_all);
    }

    // Blocks until a started recorder opens the FIFO, then reads until it is done.
    Strings NextStart() const {
        std::ifstream in(fifo_);
        Strings lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    TForm1& OpenWithSaver(const std::string& saver) {
        dir_.Write("system.ini", "[boot]\nSCRNSAVE.EXE=" + saver + "\n");
        return OpenDesktop();
    }

    std::filesystem::path fifo_;
};

TEST_F(DesktopScreenSaverTest, TestAndSetupStartTheSaverWithItsSwitch) {
    WriteRecorder("saver.scr");
    TForm1& form = OpenWithSaver("saver.scr");
    ASSERT_TRUE(form.Button5->Enabled());

    ui_test::Click(*form.Button5);
    EXPECT_EQ(NextStart(), (Strings{"saver.scr", "/s"}));

    ui_test::Click(*form.Button6);
    EXPECT_EQ(NextStart(), (Strings{"saver.scr", "/c"}));
}

TEST_F(DesktopScreenSaverTest, ATypedNameWithADirectoryIsStartedAsTyped) {
    std::filesystem::create_directory(dir_.Path() / "savers");
    WriteRecorder("savers/night.scr");
    TForm1& form = OpenDesktop();

    ui_test::SelectAllAndType(*form.ComboBox3, "savers/night.scr");
    ui_test::Click(*form.Button6);

    EXPECT_EQ(NextStart(), (Strings{"night.scr", "/c"}));
}

// Started through a shell, these names would run the decoy "rec.scr" instead (the directory is
// put on the search path so that a shell would find it).
TEST_F(DesktopScreenSaverTest, NamesAreNeverHandedToAShell) {
    WriteRecorder("rec.scr");
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (dir_.Path().string() + ":" + oldPath).c_str(), 1);
    for (const char* name : {"rec$(true).scr", "x;rec.scr", "rec.scr|true"}) {
        SCOPED_TRACE(name);
        WriteRecorder(name);
        TForm1 form;
        ui_test::ShowAndActivate(form);
        ui_test::SelectAllAndType(*form.ComboBox3, name);
        ASSERT_TRUE(form.Button5->Enabled());
        ui_test::Click(*form.Button5);
        EXPECT_EQ(NextStart(), (Strings{name, "/s"}));
    }
    setenv("PATH", oldPath.c_str(), 1);
}

// The program start splits at blanks: "my saver.scr" would start "my". Such a name is not started.
TEST_F(DesktopScreenSaverTest, ANameWithABlankStartsNoOtherProgram) {
    WriteRecorder("my");
    WriteRecorder("my saver.scr");
    WriteRecorder("saver.scr");
    TForm1& form = OpenWithSaver("my saver.scr");
    ASSERT_TRUE(form.Button5->Enabled());

    ui_test::Click(*form.Button5);
    ui_test::SelectAllAndType(*form.ComboBox3, "saver.scr");
    ui_test::Click(*form.Button5);

    // Only the second press started anything.
    EXPECT_EQ(NextStart(), (Strings{"saver.scr", "/s"}));
}

TEST_F(DesktopScreenSaverTest, HelpShowsItsMessageAndChangesNothing) {
    const std::string winIni = "[windows]\nCursorBlinkRate=201\n[Desktop]\nIconSpacing=0\n";
    dir_.Write("win.ini", winIni);
    TForm1& form = OpenDesktop();

    ui_test::Click(*form.Button4);

    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Kind, TMessageKind::Plain);
    EXPECT_EQ(messages_[0].Text, "wat say?");
    EXPECT_EQ(messages_[0].Caption, Application->ExeName());
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(dir_.Read("win.ini"), winIni);
}

}  // namespace
