// SPDX-License-Identifier: GPL-3.0-or-later
// The spin edit: its bound, its typed value and the characters it takes.
#include <gtest/gtest.h>

#include "test_form.h"
#include "tests/support/ui/message_capture.h"
#include "tests/support/ui/test_driver.h"

namespace {

// Checks how a spin edit keeps its number and its text in step when the value is set by code,
// typed or stepped with the arrows. SpinEdit1 is bounded to 0..99, while SpinEdit2 has equal
// limits and so takes numbers outside them. Typing alone does not apply the bound; setting the
// value, leaving the field or using an arrow does. The change log is empty when a test starts, so
// the counts below cover the test's own input.
class SpinEditTest : public ShownTestFormTest {};

TEST_F(SpinEditTest, TheBoundAppliesOnlyWhenMinimumAndMaximumDiffer) {
    struct Case {
        TSpinEdit* spin;
        int set;
        int shown;
    };
    const Case cases[] = {
        {form_.SpinEdit1, 50, 50},   {form_.SpinEdit1, 100, 99},  {form_.SpinEdit1, -3, 0},
        {form_.SpinEdit2, 750, 750}, {form_.SpinEdit2, -40, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin->Name() + " " + std::to_string(c.set));
        c.spin->SetValue(c.set);
        EXPECT_EQ(c.spin->Value(), c.shown);
        EXPECT_EQ(c.spin->Text(), std::to_string(c.shown));
    }
}

TEST_F(SpinEditTest, TypedNumbersAreUnboundedUntilTheFieldIsLeft) {
    TSpinEdit& spin = *form_.SpinEdit1;
    ui_test::SelectAllAndType(spin, "1200");
    EXPECT_EQ(spin.Value(), 1200);
    EXPECT_EQ(spin.Text(), "1200");
    ui_test::FocusAway(spin);
    EXPECT_FALSE(spin.Focused());
    EXPECT_EQ(spin.Text(), "99");
    EXPECT_EQ(spin.Value(), 99);
    // One change per typed character, then the bound's.
    EXPECT_EQ(form_.TakeLog(), std::vector<std::string>(5, "SpinEdit1Change"));

    // With both limits 0 there is no bound to apply, so 1200 outlasts the loss of focus.
    ui_test::SelectAllAndType(*form_.SpinEdit2, "1200");
    ui_test::FocusAway(*form_.SpinEdit2);
    EXPECT_EQ(form_.SpinEdit2->Text(), "1200");
}

TEST_F(SpinEditTest, ATextThatIsNoIntegerReadsAsTheMinimum) {
    TSpinEdit& spin = *form_.SpinEdit1;
    // Starting from 40 shows that the 0 read for the empty text comes from that text and is not a
    // value left from before.
    spin.SetValue(40);
    for (const char* text : {"", "-", "+", "1.5", "--2"}) {
        SCOPED_TRACE(text);
        ui_test::SelectAllAndType(spin, text);
        EXPECT_EQ(spin.Text(), text);
        EXPECT_EQ(spin.Value(), 0);
    }
    // The minimum is within the bound, so leaving the field keeps the text.
    ui_test::FocusAway(spin);
    EXPECT_EQ(spin.Text(), "--2");
}

TEST_F(SpinEditTest, OnlyDigitsSignsAndTheDecimalSeparatorCanBeTyped) {
    TSpinEdit& spin = *form_.SpinEdit2;
    // Characters are judged one by one, not the number they form: letters, blanks and the comma
    // are dropped, yet the "123-+." that remains is no integer.
    ui_test::SelectAllAndType(spin, "1a2 b,3-+.x");
    EXPECT_EQ(spin.Text(), "123-+.");
}

TEST_F(SpinEditTest, TheArrowsStepByOneWithinTheBound) {
    TSpinEdit& spin = *form_.SpinEdit1;
    spin.SetValue(98);
    form_.TakeLog();
    // Three clicks give 99, 99 and 98, and the one stopped at the bound logs no change, hence two
    // entries.
    ui_test::ClickSpinButton(spin, true);
    EXPECT_EQ(spin.Value(), 99);
    ui_test::ClickSpinButton(spin, true);
    EXPECT_EQ(spin.Value(), 99);
    ui_test::ClickSpinButton(spin, false);
    EXPECT_EQ(spin.Value(), 98);
    EXPECT_EQ(form_.TakeLog(), std::vector<std::string>(2, "SpinEdit1Change"));

    // An arrow starts from the typed number and bounds it.
    ui_test::SelectAllAndType(spin, "500");
    // The step down gives 499, which is then cut to 99.
    ui_test::ClickSpinButton(spin, false);
    EXPECT_EQ(spin.Text(), "99");

    TSpinEdit& free = *form_.SpinEdit2;
    free.SetValue(0);
    // Stepping below 0 works here because equal limits set no bound; two presses of Up then lead
    // from -1 to 1.
    ui_test::ClickSpinButton(free, false);
    EXPECT_EQ(free.Value(), -1);
    ui_test::Press(free, ui_test::TKey::Up);
    ui_test::Press(free, ui_test::TKey::Up);
    EXPECT_EQ(free.Value(), 1);
}

}  // namespace
