// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window for a screen reader and for the keyboard alone.
#include <map>

#include "editor/form2_layout.h"
#include "editor_fixture.h"

namespace {

using EditorAccessibilityTest = EditorTest;

// Checks each host's controls against one table of name and role. The check runs from the form's
// description to the table, so a new control without an entry fails, while an entry whose control
// a host lacks goes unnoticed.
TEST_F(EditorAccessibilityTest, EveryControlHasTheNameAScreenReaderShouldSay) {
    WriteCatalogue(StoredCatalogue());
    WriteDesktopPattern(kTrellis);
    for (TEditorHost host : {TEditorHost::DesktopDialog, TEditorHost::StandaloneProgram}) {
        SCOPED_TRACE(host == TEditorHost::DesktopDialog ? "dialog" : "program");
        TForm2& form = OpenEditor(host);
        const std::map<std::string, ui_test::TAccessible> expected = {
            {"Label1", {"Name", "StaticText"}},      {"Label2", {"Sample", "StaticText"}},
            {"Image1", {"Pattern grid", "Graphic"}}, {"Image2", {"Sample", "Graphic"}},
            {"ComboBox1", {"Name", "ComboBox"}},     {"Button1", {"OK", "Button"}},
            {"Button2", {"Cancel", "Button"}},       {"Button3", {"Help", "Button"}},
            {"Button4", {"Add", "Button"}},          {"Button5", {"Change", "Button"}},
            {"Button6", {"Remove", "Button"}},
        };
        for (const TControlDescription& d : Form2Description(host).Controls) {
            SCOPED_TRACE(d.Name);
            const auto found = expected.find(d.Name);
            // Stops the test here, as the next line would otherwise dereference the end iterator.
            ASSERT_NE(found, expected.end()) << "a control with no expected name";
            EXPECT_EQ(ui_test::Accessible(*form.FindControl(d.Name)), found->second);
        }
    }
}

// Tab goes through the enabled buttons in their order; Space presses the focused one.
TEST_F(EditorAccessibilityTest, TheKeyboardReachesAndPressesTheButtons) {
    WriteCatalogue(StoredCatalogue());
    WriteDesktopPattern(kTrellis);
    TForm2& form = OpenEditor();
    ASSERT_EQ(ui_test::FocusedControl(form), "ComboBox1");
    ui_test::TypeKeys(form, "gems");  // Change and Remove enabled, Add not
    std::vector<std::string> path;
    // Six presses make a full round: five enabled buttons, then back to the name box where the
    // focus began. Button4 (Add) is disabled and so must be absent from the path.
    for (int i = 0; i < 6; ++i) {
        ui_test::PressKey(form, ui_test::TKey::Tab);
        path.push_back(ui_test::FocusedControl(form));
    }
    EXPECT_EQ(path, (std::vector<std::string>{"Button1", "Button2", "Button3", "Button5", "Button6",
                                              "ComboBox1"}));

    // Three steps back from ComboBox1 pass Button6 and Button5 and end on Button3, which also
    // shows that the order wraps and skips Button4 in reverse.
    ui_test::PressKey(form, ui_test::TKey::BackTab);
    ui_test::PressKey(form, ui_test::TKey::BackTab);
    ui_test::PressKey(form, ui_test::TKey::BackTab);
    ASSERT_EQ(ui_test::FocusedControl(form), "Button3");
    ui_test::PressKey(form, ui_test::TKey::Space);
    // Exactly one message proves that Space pressed the button once, and guards the index below.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Text, "watsay?");
}

}  // namespace
