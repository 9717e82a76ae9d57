// SPDX-License-Identifier: GPL-3.0-or-later
// Change handlers run for the user's changes, and for the program's own when the shown value
// really changes.
#include <gtest/gtest.h>

#include "platform/strings/exceptions.h"
#include "test_form.h"
#include "tests/support/ui/message_capture.h"
#include "tests/support/ui/test_driver.h"

namespace {

using Log = std::vector<std::string>;

// Drives the controls of a shown form, from code and as a user would, and checks which change
// handlers ran. The form logs handler names in order, and TakeLog hands over what has gathered
// since it was last called, so each check sees the effect of the steps just before it. Actions
// placed in Extra under a handler's name run inside that handler, which lets a test look at the
// state there or throw from it.
class ChangeHandlersTest : public ShownTestFormTest {};

TEST_F(ChangeHandlersTest, BuildingRunsNoHandler) {
    TTestForm fresh;
    // Initial values such as position -1 and the text "(none)" are in place after building, yet
    // setting them up must not count as a change.
    EXPECT_TRUE(fresh.Log.empty());
    EXPECT_TRUE(fresh.RadioButton1->Checked());
    EXPECT_EQ(fresh.ScrollBar1->Position(), -1);
    EXPECT_EQ(fresh.ComboBox1->Text(), "(none)");
}

TEST_F(ChangeHandlersTest, SettingFromCodeRunsTheHandlerOnlyWhenTheValueChanges) {
    struct Case {
        const char* name;
        std::function<void()> set;
        Log expected;
    };
    // The cases share one form and run in order, since each "again" case needs the value left by
    // the one before. Out-of-range values are limited before they are compared: 120 becomes 99, so
    // 500, also limited to 99, is no change, and -5000 becomes -1000, so -1000 is none either. The
    // combo box cases expect an empty log although its text does change.
    const Case cases[] = {
        {"check box checked", [&] { form_.CheckBox1->SetChecked(true); }, {"CheckBox1Click"}},
        {"check box again", [&] { form_.CheckBox1->SetChecked(true); }, {}},
        {"check box cleared", [&] { form_.CheckBox1->SetChecked(false); }, {"CheckBox1Click"}},
        {"spin edit 5", [&] { form_.SpinEdit1->SetValue(5); }, {"SpinEdit1Change"}},
        {"spin edit 5 again", [&] { form_.SpinEdit1->SetValue(5); }, {}},
        {"spin edit above its bound", [&] { form_.SpinEdit1->SetValue(120); }, {"SpinEdit1Change"}},
        {"spin edit above its bound again", [&] { form_.SpinEdit1->SetValue(500); }, {}},
        {"scroll bar", [&] { form_.ScrollBar1->SetPosition(-330); }, {"ScrollBar1Change"}},
        {"scroll bar again", [&] { form_.ScrollBar1->SetPosition(-330); }, {}},
        {"scroll bar below its range",
         [&] { form_.ScrollBar1->SetPosition(-5000); },
         {"ScrollBar1Change"}},
        {"scroll bar below its range again", [&] { form_.ScrollBar1->SetPosition(-1000); }, {}},
        {"radio button", [&] { form_.RadioButton2->SetChecked(true); }, {"RadioButton2Click"}},
        {"combo box text", [&] { form_.ComboBox1->SetText("Basket"); }, {}},
        {"combo box entries", [&] { form_.ComboBox1->Items().Add("Gems"); }, {}},
        {"combo box selection", [&] { form_.ComboBox1->SetItemIndex(0); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(form_.TakeLog(), c.expected);
    }
    // These are the limited values, and "Gems" is the text that selecting entry 0 wrote over
    // "Basket".
    EXPECT_EQ(form_.SpinEdit1->Value(), 99);
    EXPECT_EQ(form_.ScrollBar1->Position(), -1000);
    EXPECT_EQ(form_.ComboBox1->Text(), "Gems");
}

TEST_F(ChangeHandlersTest, TheHandlerSeesTheNewValue) {
    int seen = -1;
    // The action refers to a local variable, so it must not run after the test body has ended.
    form_.Extra["SpinEdit1Change"] = [&] { seen = form_.SpinEdit1->Value(); };
    form_.SpinEdit1->SetValue(42);
    EXPECT_EQ(seen, 42);
}

TEST_F(ChangeHandlersTest, TheUsersChangesRunTheHandlers) {
    ui_test::Click(*form_.CheckBox1);
    EXPECT_TRUE(form_.CheckBox1->Checked());
    EXPECT_EQ(form_.TakeLog(), (Log{"CheckBox1Click"}));

    ui_test::Press(*form_.CheckBox1, ui_test::TKey::Space);
    EXPECT_FALSE(form_.CheckBox1->Checked());
    EXPECT_EQ(form_.TakeLog(), (Log{"CheckBox1Click"}));

    ui_test::Type(*form_.SpinEdit2, "12");
    // One run per typed character: "1", then "12".
    EXPECT_EQ(form_.TakeLog(), (Log{"SpinEdit2Change", "SpinEdit2Change"}));

    ui_test::ClickArrow(*form_.ScrollBar1, true);
    EXPECT_EQ(form_.TakeLog(), (Log{"ScrollBar1Change"}));

    ui_test::Click(*form_.RadioButton2);
    EXPECT_TRUE(form_.RadioButton2->Checked());
    EXPECT_FALSE(form_.RadioButton1->Checked());
    // RadioButton1 loses its check in the same click, but its handler does not run.
    EXPECT_EQ(form_.TakeLog(), (Log{"RadioButton2Click"}));
    ui_test::Click(*form_.RadioButton2);  // already checked: no change
    EXPECT_EQ(form_.TakeLog(), Log{});
}

TEST_F(ChangeHandlersTest, TheComboBoxHandlerRunsForTypingAndPicking) {
    form_.ComboBox1->Items().Add("Basket");
    form_.ComboBox1->Items().Add("Gems");
    ui_test::SelectAllAndType(*form_.ComboBox1, "Ba");
    EXPECT_EQ(form_.ComboBox1->Text(), "Ba");
    // The first key replaces the selected text in one change, so two keys give two runs, not
    // three.
    EXPECT_EQ(form_.TakeLog(), (Log{"ComboBox1Change", "ComboBox1Change"}));

    std::string textSeen;
    form_.Extra["ComboBox1Change"] = [&] { textSeen = form_.ComboBox1->Text(); };
    ui_test::PickItem(*form_.ComboBox1, 1);
    EXPECT_EQ(form_.ComboBox1->Text(), "Gems");
    EXPECT_EQ(form_.ComboBox1->ItemIndex(), 1);
    EXPECT_EQ(textSeen, "Gems");  // the pick put the entry into the text first
    // The handler is still logged while an action is set for it in Extra.
    EXPECT_EQ(form_.TakeLog(), (Log{"ComboBox1Change"}));
}

// A handler's exception from a change the program made ends the program's handler there.
TEST_F(ChangeHandlersTest, AFailingChangeHandlerEndsTheHandlerThatSetTheValue) {
    // The exception passes out of SetPosition into the button's handler and skips the rest of it.
    // It goes no further than the click, which ends with a message on screen.
    form_.Extra["ScrollBar1Change"] = [] { throw Exception("Unable to write to win.ini"); };
    bool after = false;
    form_.Extra["Button1Click"] = [&] {
        form_.ScrollBar1->SetPosition(-200);
        after = true;
    };
    ui_test::Click(*form_.Button1);
    EXPECT_FALSE(after);
    // The new position was stored before the handler ran, and the exception does not take it back.
    EXPECT_EQ(form_.ScrollBar1->Position(), -200);
    ASSERT_EQ(messages_.Messages().size(), 1u);
    // The message shown ends in a full stop that the thrown text lacks.
    EXPECT_EQ(messages_.Messages()[0].Text, "Unable to write to win.ini.");
}

}  // namespace
