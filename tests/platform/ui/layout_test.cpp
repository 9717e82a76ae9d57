// SPDX-License-Identifier: GPL-3.0-or-later
// Building a form from its description: places, captions, tab order, and the description's
// mistakes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "test_form.h"
#include "tests/support/ui/message_capture.h"
#include "tests/support/ui/test_driver.h"

namespace {

using Names = std::vector<std::string>;

// Asks the controls in the order given and returns the first that has the focus, or "(none)" when
// none of them has it. Each name must belong to a control of the form, because the found control
// is used without a check.
std::string FocusedName(const TForm& form, const Names& names) {
    for (const std::string& name : names) {
        if (form.FindControl(name)->Focused()) {
            return name;
        }
    }
    return "(none)";
}

class LayoutTest : public ::testing::Test {
  protected:
    ui_test::MessageCapture messages_;
};

TEST_F(LayoutTest, ControlsStandWhereTheDescriptionPutsThem) {
    TTestForm form;
    for (const TControlDescription& d : TTestForm::Description().Controls) {
        SCOPED_TRACE(d.Name);
        const TControl& control = *form.FindControl(d.Name);
        EXPECT_EQ(control.Left(), d.Left);
        EXPECT_EQ(control.Top(), d.Top);
        EXPECT_EQ(control.Width(), d.Width);
        EXPECT_EQ(control.Height(), d.Height);
        EXPECT_EQ(control.Enabled(), d.Enabled);
    }
    EXPECT_EQ(form.Label1->Caption(), "Name:");
    EXPECT_EQ(form.GroupBox1->Caption(), "Group");
    EXPECT_EQ(form.Button2->Caption(), "Cancel");
    EXPECT_EQ(form.CheckBox1->Caption(), "Check me");
    EXPECT_EQ(form.RadioButton2->Caption(), "Two");
    // Label1 exists but is not a button, and Button9 does not exist. The typed lookup throws for
    // both rather than returning null.
    EXPECT_THROW(form.Control<TButton>("Label1"), std::logic_error);
    EXPECT_THROW(form.Control<TButton>("Button9"), std::logic_error);
}

TEST_F(LayoutTest, TabFollowsTheTabOrderWithinEachParent) {
    TTestForm form;
    ui_test::ShowAndActivate(form);
    // Both radio buttons are listed so that a stop on the unchecked one would be seen; the
    // expected path has only RadioButton1.
    const Names focusable = {"ComboBox1", "CheckBox1", "RadioButton1", "RadioButton2", "Button1",
                             "Button2",   "SpinEdit1", "SpinEdit2",    "ScrollBar1",   "Button3"};
    Names path;
    // There are nine stops, so the tenth reading shows the focus coming round to ComboBox1 again.
    for (std::size_t i = 0; i < 10; ++i) {
        path.push_back(FocusedName(form, focusable));
        // The key goes to the control just found to have the focus, so each step starts where the
        // last one ended.
        ui_test::Press(*form.FindControl(path.back()), ui_test::TKey::Tab);
    }
    // The checked radio button stands for its group.
    EXPECT_EQ(path, (Names{"ComboBox1", "CheckBox1", "RadioButton1", "Button1", "Button2",
                           "SpinEdit1", "SpinEdit2", "ScrollBar1", "Button3", "ComboBox1"}));
}

TEST_F(LayoutTest, TheFirstControlInTabOrderHasTheFocusWhenTheWindowShows) {
    TFormDescription description = TTestForm::Description();
    // Button1 moves to the front and GroupBox1 behind it, so the focus must start on Button1 and
    // go to ComboBox1 on the first Tab. This shows that the tab order decides, not the order in
    // the description.
    for (TControlDescription& control : description.Controls) {
        if (control.Name == "GroupBox1") {
            control.TabOrder = 1;
        } else if (control.Name == "Button1") {
            control.TabOrder = 0;
        }
    }
    TTestForm form(description);
    ui_test::ShowAndActivate(form);
    EXPECT_TRUE(form.Button1->Focused());
    ui_test::Press(*form.Button1, ui_test::TKey::Tab);
    EXPECT_TRUE(form.ComboBox1->Focused());
}

TEST_F(LayoutTest, AHandlerNameThatIsNotDefinedIsAProgrammingError) {
    TFormDescription description = TTestForm::Description();
    description.Controls.back().OnMouseUp = "NoSuchHandler";
    // The braces matter: with parentheses this statement would declare a new default-built form
    // named description, and nothing would throw.
    EXPECT_THROW(TTestForm{description}, std::logic_error);

    // Each case starts from a fresh description, so the mistake before it cannot be what throws.
    description = TTestForm::Description();
    description.OnActivate = "FormShow";
    EXPECT_THROW(TTestForm{description}, std::logic_error);

    description = TTestForm::Description();
    // Button1Click is a defined handler, so the error can come only from giving a click to a
    // control that takes none.
    description.Controls[1].OnClick = "Button1Click";  // a label takes no clicks
    EXPECT_THROW(TTestForm{description}, std::logic_error);

    description = TTestForm::Description();
    description.Controls[1].Parent = "GroupBox9";
    EXPECT_THROW(TTestForm{description}, std::logic_error);
}

TEST_F(LayoutTest, CaptionsFitTheirControls) {
    TTestForm form;
    ui_test::ShowAndActivate(form);
    // The list type is spelled out because the members are pointers to different classes, from
    // which no common element type can be deduced.
    for (const TControl* control : std::initializer_list<const TControl*>{
             form.Label1, form.CheckBox1, form.RadioButton1, form.RadioButton2, form.Button1,
             form.Button2, form.GroupBox1}) {
        SCOPED_TRACE(control->Name());
        EXPECT_TRUE(ui_test::CaptionFits(*control));
    }
}

}  // namespace

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// The tightest captions of the programs' windows at their sizes.
TFormDescription CaptionsDescription() {
    using enum TControlKind;
    TFormDescription description{
        .Name = "Captions", .Caption = "Captions", .Width = 360, .Height = 300};
    // The helpers leave Name and Top unset; the loop at the end fills them in for all controls.
    const auto label = [](const char* caption, int width) {
        return TControlDescription{.Kind = Label, .Width = width, .Height = 16, .Caption = caption};
    };
    const auto of = [](TControlKind kind, const char* caption, int width, int height) {
        return TControlDescription{
            .Kind = kind, .Width = width, .Height = height, .Caption = caption};
    };
    description.Controls = {
        label("Name", 38),
        label("Sample", 49),
        label("Name:", 42),
        label("Delay:", 42),
        label("minutes", 52),
        label("File:", 28),
        label("spacing:", 55),
        label("Granularity:", 76),
        label("Border Width:", 90),
        label("Slow", 31),
        label("Fast", 28),
        of(CheckBox, "Fast Alt+Tab Switching", 185, 17),
        of(CheckBox, "Wrap Title", 97, 17),
        of(RadioButton, "Center", 65, 17),
        of(RadioButton, "Tile", 57, 17),
        of(Button, "Edit Pattern...", 113, 22),
        of(Button, "Cancel", 73, 25),
        of(Button, "Change", 73, 25),
        of(Button, "Remove", 73, 25),
        of(Button, "Setup", 81, 25),
        of(GroupBox, "Cursor Blink Rate", 161, 65),
        of(GroupBox, "Screen Saver", 337, 81),
        of(GroupBox, "Applications", 225, 41),
        of(GroupBox, "Wall Paper", 169, 57),
    };
    // Rows are 10 apart though the controls are at least 16 high, so they overlap. That does no
    // harm, since only the fit of each caption in its own control is checked. The 24 controls end
    // at a top of 230, and all stay within the height of 300.
    int top = 0;
    for (std::size_t i = 0; i < description.Controls.size(); ++i) {
        TControlDescription& control = description.Controls[i];
        // The names run from Control0 to Control23. They must be unique because the test finds
        // each control again by its name.
        control.Name = "Control" + std::to_string(i);
        control.Top = top;
        top += 10;
    }
    return description;
}

#pragma GCC diagnostic pop

TEST_F(LayoutTest, TheWindowsCaptionsFitAtTheirSizes) {
    const TFormDescription description = CaptionsDescription();
    // No control here names a handler, so an empty set is enough and a plain TForm will do.
    TForm form(description, THandlers{});
    for (const TControlDescription& d : description.Controls) {
        SCOPED_TRACE(d.Caption);
        EXPECT_TRUE(ui_test::CaptionFits(*form.FindControl(d.Name)));
    }
    // The check itself tells a caption that does not fit.
    TFormDescription narrow = description;
    // Only the first label is kept, then given "Border Width:" at a width of 45, half the 90 it
    // has in the full list. A check that accepted everything would fail here.
    narrow.Controls.resize(1);
    narrow.Controls[0].Caption = "Border Width:";
    narrow.Controls[0].Width = 45;
    TForm narrowForm(narrow, THandlers{});
    EXPECT_FALSE(ui_test::CaptionFits(*narrowForm.FindControl(narrow.Controls[0].Name)));
}

}  // namespace
