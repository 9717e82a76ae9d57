// SPDX-License-Identifier: GPL-3.0-or-later
// What the builder tells screen readers of each control, and what the keyboard alone can do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_form.h"
#include "tests/support/ui/message_capture.h"
#include "tests/support/ui/test_driver.h"

namespace {

using Names = std::vector<std::string>;
using enum TControlKind;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Fields beside, above, below and right of labels, in and out of their parent.
TFormDescription FieldsDescription() {
    // clang-format off
    return TFormDescription{
        .Name = "Fields", .Caption = "Fields", .Width = 300, .Height = 300,
        .Controls = {
            {.Name = "Box", .Kind = GroupBox, .Left = 0, .Top = 0, .Width = 300, .Height = 60, .TabOrder = 0, .Caption = "Box"},
            {.Name = "ColourLabel", .Kind = Label, .Parent = "Box", .Left = 8, .Top = 20, .Width = 45, .Height = 16, .Caption = "Colour:"},
            {.Name = "Colour", .Kind = ComboBox, .Parent = "Box", .Left = 60, .Top = 16, .Width = 100, .Height = 24, .TabOrder = 0},
            {.Name = "Beyond", .Kind = SpinEdit, .Parent = "Box", .Left = 230, .Top = 20, .Width = 50, .Height = 24, .TabOrder = 1},
            {.Name = "Box2", .Kind = GroupBox, .Left = 0, .Top = 270, .Width = 300, .Height = 30, .TabOrder = 7, .Caption = "Box2"},
            {.Name = "OutsideLabel", .Kind = Label, .Left = 8, .Top = 10, .Width = 50, .Height = 16, .Caption = "Outside"},
            {.Name = "InBox", .Kind = SpinEdit, .Parent = "Box2", .Left = 60, .Top = 8, .Width = 50, .Height = 20, .TabOrder = 0},
            {.Name = "HighLabel", .Kind = Label, .Left = 8, .Top = 64, .Width = 45, .Height = 16, .Caption = "High:"},
            {.Name = "Below", .Kind = SpinEdit, .Left = 60, .Top = 80, .Width = 50, .Height = 24, .TabOrder = 1},
            {.Name = "Before", .Kind = SpinEdit, .Left = 8, .Top = 110, .Width = 50, .Height = 24, .TabOrder = 2},
            {.Name = "AfterLabel", .Kind = Label, .Left = 70, .Top = 114, .Width = 45, .Height = 16, .Caption = "after"},
            {.Name = "FarLabel", .Kind = Label, .Left = 8, .Top = 144, .Width = 40, .Height = 16, .Caption = "Far:"},
            {.Name = "NearLabel", .Kind = Label, .Left = 50, .Top = 144, .Width = 40, .Height = 16, .Caption = "Near:"},
            {.Name = "Nearest", .Kind = ComboBox, .Left = 100, .Top = 140, .Width = 100, .Height = 24, .TabOrder = 3},
            {.Name = "GivenLabel", .Kind = Label, .Left = 8, .Top = 174, .Width = 40, .Height = 16, .Caption = "Label:"},
            {.Name = "Given", .Kind = ComboBox, .Left = 60, .Top = 170, .Width = 100, .Height = 24, .TabOrder = 4, .AccessibleName = "Given name"},
            {.Name = "Browse", .Kind = Button, .Left = 8, .Top = 200, .Width = 80, .Height = 25, .TabOrder = 5, .Caption = "Browse..."},
            {.Name = "Picture", .Kind = Image, .Left = 100, .Top = 200, .Width = 40, .Height = 40},
            {.Name = "Bar", .Kind = ScrollBar, .Left = 8, .Top = 250, .Width = 100, .Height = 17, .TabOrder = 6, .Max = 10},
        },
    };
    // clang-format on
}

#pragma GCC diagnostic pop

TEST(AccessibleNameTest, AFieldIsCalledByTheLabelToItsLeft) {
    ui_test::MessageCapture messages;
    TForm form(FieldsDescription(), THandlers{});
    struct Case {
        const char* control;
        ui_test::TAccessible expected;
    };
    const Case cases[] = {
        {"Colour", {"Colour", "ComboBox"}},     // the label's text without its ":"
        {"Beyond", {"Beyond", "SpinBox"}},      // the field between has the label
        {"InBox", {"InBox", "SpinBox"}},        // a label of another parent does not count
        {"Below", {"Below", "SpinBox"}},        // nor one a line higher
        {"Before", {"Before", "SpinBox"}},      // nor one on the right
        {"Nearest", {"Near", "ComboBox"}},      // of two on the left, the nearer
        {"Given", {"Given name", "ComboBox"}},  // the description's own name first
        {"Browse", {"Browse...", "Button"}},    // a caption as shown
        {"ColourLabel", {"Colour:", "StaticText"}},
        {"Box", {"Box", "Grouping"}},
        {"Picture", {"Picture", "Graphic"}},  // nothing better given
        {"Bar", {"Bar", "ScrollBar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        EXPECT_EQ(ui_test::Accessible(*form.FindControl(c.control)), c.expected);
    }
}

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_test::ShowAndActivate(form_);
        form_.TakeLog();
    }
    Names TabPath(int presses) {
        Names path = {ui_test::FocusedControl(form_)};
        for (int i = 0; i < presses; ++i) {
            ui_test::PressKey(form_, ui_test::TKey::Tab);
            path.push_back(ui_test::FocusedControl(form_));
        }
        return path;
    }

    ui_test::MessageCapture messages_;
    TTestForm form_;
};

// A group of radio buttons is entered at its checked button, so it stays in reach whichever is
// checked.
TEST_F(KeyboardTest, TabEntersARadioGroupAtItsCheckedButton) {
    EXPECT_EQ(TabPath(3), (Names{"ComboBox1", "CheckBox1", "RadioButton1", "Button1"}));
    form_.RadioButton2->SetChecked(true);
    ui_test::Click(*form_.ComboBox1);
    EXPECT_EQ(TabPath(3), (Names{"ComboBox1", "CheckBox1", "RadioButton2", "Button1"}));

    // The arrows move the choice, and Tab then enters at the new one.
    ui_test::PressKey(form_, ui_test::TKey::BackTab);
    ASSERT_EQ(ui_test::FocusedControl(form_), "RadioButton2");
    form_.TakeLog();
    struct Case {
        ui_test::TKey key;
        const char* now;
    };
    // Any arrow, round at the ends of the group.
    for (const Case& c :
         {Case{ui_test::TKey::Up, "RadioButton1"}, Case{ui_test::TKey::Left, "RadioButton2"},
          Case{ui_test::TKey::Right, "RadioButton1"}, Case{ui_test::TKey::Down, "RadioButton2"}}) {
        ui_test::PressKey(form_, c.key);
        EXPECT_EQ(ui_test::FocusedControl(form_), c.now);
        EXPECT_TRUE(form_.Control<TRadioButton>(c.now)->Checked());
        EXPECT_EQ(form_.TakeLog(), Names{std::string(c.now) + "Click"});
    }
    EXPECT_TRUE(form_.RadioButton2->Checked());
    EXPECT_FALSE(form_.RadioButton1->Checked());
    ui_test::PressKey(form_, ui_test::TKey::Up);
    EXPECT_EQ(TabPath(1), (Names{"RadioButton1", "Button1"}));
}

// With none checked, the layout's own tab stops hold.
TEST_F(KeyboardTest, AGroupWithNoneCheckedKeepsTheLayoutsTabStops) {
    TFormDescription description = TTestForm::Description();
    for (TControlDescription& d : description.Controls) {
        if (d.Name == "RadioButton1") {
            d.Checked = false;
            d.TabStop = false;
        }
    }
    TTestForm form(description);
    ui_test::ShowAndActivate(form);
    ASSERT_FALSE(form.RadioButton1->Checked());
    ASSERT_FALSE(form.RadioButton2->Checked());
    ui_test::PressKey(form, ui_test::TKey::Tab);
    ui_test::PressKey(form, ui_test::TKey::Tab);
    EXPECT_EQ(ui_test::FocusedControl(form), "RadioButton2");
}

TEST_F(KeyboardTest, TheArrowsMoveAHorizontalScrollBarTheirWay) {
    TScrollBar& bar = *form_.ScrollBar1;
    bar.SetPosition(-500);
    bar.SetFocus();
    struct Case {
        ui_test::TKey key;
        int position;
    };
    for (const Case& c : {Case{ui_test::TKey::Left, -520}, Case{ui_test::TKey::Right, -500},
                          Case{ui_test::TKey::Right, -480}, Case{ui_test::TKey::Home, -1000},
                          Case{ui_test::TKey::End, 0}}) {
        ui_test::PressKey(form_, c.key);
        EXPECT_EQ(bar.Position(), c.position);
    }
}

TEST_F(KeyboardTest, AltDownOpensAComboBoxsList) {
    form_.ComboBox1->Items().Add("Basket");
    form_.ComboBox1->Items().Add("Gems");
    ASSERT_EQ(ui_test::FocusedControl(form_), "ComboBox1");
    ui_test::PressKey(form_, ui_test::TKey::Down, ssAlt);
    ASSERT_TRUE(ui_test::DroppedDown(*form_.ComboBox1));
    form_.TakeLog();
    // The list has the keys now: Down to the second entry, Enter picks it.
    ui_test::PressKey(form_, ui_test::TKey::Down);
    ui_test::PressKey(form_, ui_test::TKey::Down);
    ui_test::PressKey(form_, ui_test::TKey::Enter);
    EXPECT_FALSE(ui_test::DroppedDown(*form_.ComboBox1));
    EXPECT_EQ(form_.ComboBox1->Text(), "Gems");
    EXPECT_EQ(form_.TakeLog(), Names{"ComboBox1Change"});
}

}  // namespace
