// SPDX-License-Identifier: GPL-3.0-or-later
// The Desktop window for a screen reader and for the keyboard alone: what each control is
// called, and every control reached and used without the mouse.
#include <map>

#include "desktop/form1_layout.h"
#include "desktop_fixture.h"

namespace {

using Names = std::vector<std::string>;

class DesktopAccessibilityTest : public DesktopWindowTest {
  protected:
    // A screen saver that exists, so that Test and Setup are enabled and in the Tab path.
    TForm1& OpenWithScreenSaver(const std::string& winIni = "") {
        dir_.Write("saver.scr", "x");
        dir_.Write("system.ini", "[boot]\nSCRNSAVE.EXE=saver.scr\n");
        dir_.Write("win.ini", winIni);
        return OpenDesktop();
    }
    // Tab pressed until the focus has come round to where it started, or `limit` times.
    static Names TabPath(TForm& form, ui_test::TKey key = ui_test::TKey::Tab, int limit = 40) {
        Names path = {ui_test::FocusedControl(form)};
        for (int i = 0; i < limit; ++i) {
            ui_test::PressKey(form, key);
            path.push_back(ui_test::FocusedControl(form));
            if (path.back() == path.front()) {
                break;
            }
        }
        return path;
    }
    // Tab pressed until `name` has the focus.
    static void TabTo(TForm& form, const std::string& name) {
        for (int i = 0; i < 40 && ui_test::FocusedControl(form) != name; ++i) {
            ui_test::PressKey(form, ui_test::TKey::Tab);
        }
        ASSERT_EQ(ui_test::FocusedControl(form), name);
    }
};

TEST_F(DesktopAccessibilityTest, EveryControlHasTheNameAScreenReaderShouldSay) {
    TForm1& form = OpenDesktop();
    const std::map<std::string, ui_test::TAccessible> expected = {
        {"GroupBox1", {"Pattern", "Grouping"}},
        {"Label1", {"Name:", "StaticText"}},
        {"ComboBox1", {"Name", "ComboBox"}},
        {"Button1", {"Edit Pattern...", "Button"}},
        {"GroupBox2", {"Applications", "Grouping"}},
        {"CheckBox1", {"Fast Alt+Tab Switching", "CheckBox"}},
        {"GroupBox3", {"Screen Saver", "Grouping"}},
        {"Label2", {"Name:", "StaticText"}},
        {"Label3", {"Delay:", "StaticText"}},
        {"Label4", {"minutes", "StaticText"}},
        {"Button5", {"Test", "Button"}},
        {"Button6", {"Setup", "Button"}},
        {"ComboBox3", {"Name", "ComboBox"}},
        {"SpinEdit1", {"Delay", "SpinBox"}},  // not "minutes", the label on its right
        {"Button2", {"OK", "Button"}},
        {"Button3", {"Cancel", "Button"}},
        {"Button4", {"Help", "Button"}},
        {"GroupBox4", {"Wall Paper", "Grouping"}},
        {"Label5", {"File:", "StaticText"}},
        {"ComboBox2", {"File", "ComboBox"}},
        {"RadioButton2", {"Center", "RadioButton"}},
        {"RadioButton1", {"Tile", "RadioButton"}},
        {"GroupBox5", {"Icons", "Grouping"}},
        {"Label6", {"spacing:", "StaticText"}},
        {"SpinEdit4", {"spacing", "SpinBox"}},
        {"CheckBox2", {"Wrap Title", "CheckBox"}},
        {"GroupBox6", {"Sizing Grid", "Grouping"}},
        {"Label8", {"Granularity:", "StaticText"}},
        {"Label7", {"Border Width:", "StaticText"}},
        {"SpinEdit2", {"Granularity", "SpinBox"}},   // the label beside it, not the one below
        {"SpinEdit3", {"Border Width", "SpinBox"}},  // nor the one above
        {"GroupBox7", {"Cursor Blink Rate", "Grouping"}},
        {"Label9", {"Slow", "StaticText"}},
        {"Label10", {"Fast", "StaticText"}},
        {"ScrollBar1", {"Cursor Blink Rate", "ScrollBar"}},
    };
    for (const TControlDescription& d : Form1Description().Controls) {
        SCOPED_TRACE(d.Name);
        const auto found = expected.find(d.Name);
        ASSERT_NE(found, expected.end()) << "a control with no expected name";
        EXPECT_EQ(ui_test::Accessible(*form.FindControl(d.Name)), found->second);
    }
}

TEST_F(DesktopAccessibilityTest, TabReachesEveryControlInTheLayoutsOrder) {
    TForm1& form = OpenWithScreenSaver();
    ASSERT_TRUE(form.Button5->Enabled());
    // Each group box's controls in their own order, in the group box's place.
    const Names order = {"ComboBox1",    "Button1",    "CheckBox1", "Button5",   "Button6",
                         "ComboBox3",    "SpinEdit1",  "Button2",   "Button3",   "Button4",
                         "RadioButton2", "ComboBox2",  "SpinEdit4", "CheckBox2", "SpinEdit2",
                         "SpinEdit3",    "ScrollBar1", "ComboBox1"};
    EXPECT_EQ(TabPath(form), order);
    const Names backwards(order.rbegin(), order.rend());
    EXPECT_EQ(TabPath(form, ui_test::TKey::BackTab), backwards);
}

// Whichever of the wallpaper's radio buttons is checked is the group's place in the Tab path,
// so the group can be reached with either choice.
TEST_F(DesktopAccessibilityTest, TheCheckedRadioButtonStandsForItsGroup) {
    TForm1& form = OpenWithScreenSaver("[Desktop]\nTileWallPaper=1\n");
    ASSERT_TRUE(form.RadioButton1->Checked());
    TabTo(form, "Button4");
    ui_test::PressKey(form, ui_test::TKey::Tab);
    EXPECT_EQ(ui_test::FocusedControl(form), "RadioButton1");

    ui_test::PressKey(form, ui_test::TKey::Left);
    EXPECT_EQ(ui_test::FocusedControl(form), "RadioButton2");
    EXPECT_TRUE(form.RadioButton2->Checked());
    EXPECT_FALSE(form.RadioButton1->Checked());
    ui_test::PressKey(form, ui_test::TKey::Right);
    EXPECT_TRUE(form.RadioButton1->Checked());
}

TEST_F(DesktopAccessibilityTest, EveryKindOfControlWorksFromTheKeyboard) {
    SetLiveParameter(SPI_SETFASTTASKSWITCH, 0);
    SetLiveParameter(SPI_SETSCREENSAVETIMEOUT, 0);
    TForm1& form = OpenWithScreenSaver("[windows]\nCursorBlinkRate=530\n");
    ASSERT_FALSE(form.CheckBox1->Checked());
    ASSERT_EQ(form.SpinEdit1->Value(), 0);

    // Space toggles a check box, and the change applies at once.
    TabTo(form, "CheckBox1");
    ui_test::PressKey(form, ui_test::TKey::Space);
    EXPECT_TRUE(form.CheckBox1->Checked());
    EXPECT_EQ(LiveParameter(SPI_GETFASTTASKSWITCH), 1);
    ui_test::PressKey(form, ui_test::TKey::Space);
    EXPECT_FALSE(form.CheckBox1->Checked());

    // The arrows step a spin edit.
    TabTo(form, "SpinEdit1");
    ui_test::PressKey(form, ui_test::TKey::Up);
    ui_test::PressKey(form, ui_test::TKey::Up);
    EXPECT_EQ(form.SpinEdit1->Value(), 2);
    EXPECT_EQ(LiveParameter(SPI_GETSCREENSAVETIMEOUT), 120);
    ui_test::PressKey(form, ui_test::TKey::Down);
    EXPECT_EQ(form.SpinEdit1->Value(), 1);

    // Space presses a button.
    TabTo(form, "Button4");
    ui_test::PressKey(form, ui_test::TKey::Space);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Text, "wat say?");

    // Typing edits a combo box's text; Alt+Down opens its list and Escape closes it again.
    TabTo(form, "ComboBox2");
    ui_test::TypeKeys(form, "leaves.bmp");
    EXPECT_EQ(form.ComboBox2->Text(), "leaves.bmp");
    ui_test::PressKey(form, ui_test::TKey::Down, ssAlt);
    EXPECT_TRUE(ui_test::DroppedDown(*form.ComboBox2));
    ui_test::PressKey(form, ui_test::TKey::Escape);
    EXPECT_FALSE(ui_test::DroppedDown(*form.ComboBox2));
    EXPECT_TRUE(form.Visible());  // Escape closed the list, not the window

    // The arrows move the blink-rate bar by its arrow step.
    TabTo(form, "ScrollBar1");
    const int position = form.ScrollBar1->Position();
    ui_test::PressKey(form, ui_test::TKey::Left);
    EXPECT_EQ(form.ScrollBar1->Position(), position - form.ScrollBar1->SmallChange());
    ui_test::PressKey(form, ui_test::TKey::Right);
    EXPECT_EQ(form.ScrollBar1->Position(), position);
}

}  // namespace
