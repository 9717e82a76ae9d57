// SPDX-License-Identifier: GPL-3.0-or-later
// OK stores the screen-saver choice in system.ini [boot] SCRNSAVE.EXE as the box shows it; Cancel
// stores nothing.
#include <cerrno>
#include <string>

#include "desktop_fixture.h"
#include "platform/files/write_faults.h"
#include "system/settings_choice.h"

namespace {

// Another section first, the section name in other letter case, keys around the saver's, CRLF.
const std::string kSystemIni =
    "[386Enh]\r\nwoafont=dosapp.fon\r\n[Boot]\r\nshell=progman.exe\r\nSCRNSAVE.EXE=stars.scr\r\n"
    "mouse.drv=mouse.drv\r\n";

std::string WithSaver(const std::string& saver) {
    std::string text = kSystemIni;
    const std::string old = "SCRNSAVE.EXE=stars.scr";
    return text.replace(text.find(old), old.size(), "SCRNSAVE.EXE=" + saver);
}

class DesktopSaverChoiceTest : public DesktopWindowTest {
  protected:
    void SetUp() override {
        DesktopWindowTest::SetUp();
        dir_.Write("stars.scr", "x");
        dir_.Write("mystify.scr", "x");
        dir_.Write("win.ini", "[Desktop]\nPattern=(None)\n");
    }
    void TearDown() override {
        SetWriteFaultHook(nullptr);
        DesktopWindowTest::TearDown();
    }
};

TEST_F(DesktopSaverChoiceTest, OkStoresTheTextShownAndKeepsEveryOtherByte) {
    struct Case {
        const char* what;
        void (*choose)(TComboBox&);
        std::string stored;
    };
    const Case cases[] = {
        {"another listed saver",
         [](TComboBox& box) { ui_test::PickItem(box, box.Items().IndexOf("mystify.scr")); },
         "mystify.scr"},
        {"(None) from the list",
         [](TComboBox& box) { ui_test::PickItem(box, box.Items().IndexOf("(None)")); }, "(None)"},
        {"a typed name",
         [](TComboBox& box) { ui_test::SelectAllAndType(box, "C:\\SSAVER\\Flying.SCR"); },
         "C:\\SSAVER\\Flying.SCR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir_.Write("system.ini", kSystemIni);
        messages_.clear();
        TForm1& form = OpenDesktop();
        ASSERT_EQ(form.ComboBox3->Text(), "stars.scr");
        c.choose(*form.ComboBox3);
        ASSERT_EQ(form.ComboBox3->Text(), c.stored);
        ui_test::Click(*form.Button2);
        EXPECT_TRUE(messages_.empty());
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(dir_.Read("system.ini"), WithSaver(c.stored));
    }
}

TEST_F(DesktopSaverChoiceTest, CancelStoresNoChoice) {
    dir_.Write("system.ini", kSystemIni);
    TForm1& form = OpenDesktop();
    ui_test::PickItem(*form.ComboBox3, form.ComboBox3->Items().IndexOf("mystify.scr"));
    ui_test::Click(*form.Button3);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(dir_.Read("system.ini"), kSystemIni);
}

// Made as every new profile file is, with the platform's line ends.
TEST_F(DesktopSaverChoiceTest, AMissingSystemIniIsMadeWithTheOneKey) {
    TForm1& form = OpenDesktop();
    ui_test::PickItem(*form.ComboBox3, form.ComboBox3->Items().IndexOf("mystify.scr"));
    ui_test::Click(*form.Button2);
    EXPECT_TRUE(messages_.empty());
    EXPECT_EQ(dir_.Read("system.ini"), "[boot]\r\nSCRNSAVE.EXE=mystify.scr\r\n");
}

// system.ini refuses every write (as a read-only file would refuse another user than root).
TEST_F(DesktopSaverChoiceTest, ASystemIniThatCannotBeWrittenKeepsTheWindowOpen) {
    dir_.Write("system.ini", kSystemIni);
    dir_.Write(".defaults-not-chosen", "");
    SetWriteFaultHook(
        [](std::string_view file, WriteStep) { return file == "system.ini" ? EACCES : 0; });
    TForm1& form = OpenDesktop();
    ui_test::PickItem(*form.ComboBox3, form.ComboBox3->Items().IndexOf("mystify.scr"));
    ui_test::SelectAllAndType(*form.SpinEdit3, "6");
    ui_test::Click(*form.Button2);

    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Kind, TMessageKind::Error);
    EXPECT_EQ(messages_[0].Text, "Unable to write to system.ini.");
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(dir_.Read("system.ini"), kSystemIni);
    // The writes before it stay done; the settings are not yet confirmed as chosen.
    EXPECT_EQ(WinIniValue("Windows", "BorderWidth"), "6");
    EXPECT_FALSE(SettingsChosen());

    // The same choice as stored writes nothing, so an OK that leaves it goes through.
    ui_test::PickItem(*form.ComboBox3, form.ComboBox3->Items().IndexOf("stars.scr"));
    messages_.clear();
    ui_test::Click(*form.Button2);
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(dir_.Read("system.ini"), kSystemIni);
}

}  // namespace
