// SPDX-License-Identifier: GPL-3.0-or-later
// Typing a name on from a listed one: the entry's letter case is taken, and the typing goes on
// where the caret was.
#include "editor_fixture.h"

namespace {

class NameBoxTypingTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        WriteCatalogue({"(None)=(None)", "Basket=" + kBasket, "Gems=" + kGems});
        WriteDesktopPattern(kTrellis);
        OpenEditor();
    }
    TComboBox& NameBox() { return *Editor().ComboBox1; }
};

// Straight after the window opens: the shown text is selected, so the first key replaces it.
TEST_F(NameBoxTypingTest, TypingOnFromAListedNameKeepsEveryKey) {
    ASSERT_EQ(NameBox().Text(), kTrellis);
    ui_test::TypeKeys(Editor(), "gems");
    EXPECT_EQ(NameBox().Text(), "Gems");
    EXPECT_EQ(ui_test::Caret(NameBox()), (ui_test::TCaret{4, ""}));
    EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));
    EXPECT_EQ(GridValue(), kGems);

    ui_test::TypeKeys(Editor(), "2");
    EXPECT_EQ(NameBox().Text(), "Gems2");
    EXPECT_EQ(ButtonStates(), (TButtonStates{true, false, false}));  // a new name to add
    EXPECT_EQ(GridValue(), kGems);

    ui_test::PressKey(Editor(), ui_test::TKey::Backspace);
    EXPECT_EQ(NameBox().Text(), "Gems");
    EXPECT_EQ(ui_test::Caret(NameBox()), (ui_test::TCaret{4, ""}));
    EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));
    EXPECT_TRUE(messages_.empty());
}

// The caret stays where the typing left it, not only at the end.
TEST_F(NameBoxTypingTest, TheCaretStaysInsideTheName) {
    ui_test::SelectAllAndType(NameBox(), "bsket");
    ui_test::PressKey(Editor(), ui_test::TKey::Home);
    ui_test::PressKey(Editor(), ui_test::TKey::Right);
    ui_test::TypeKeys(Editor(), "a");
    EXPECT_EQ(NameBox().Text(), "Basket");
    EXPECT_EQ(ui_test::Caret(NameBox()), (ui_test::TCaret{2, ""}));
    ui_test::TypeKeys(Editor(), "X");
    EXPECT_EQ(NameBox().Text(), "BaXsket");
    EXPECT_EQ(ButtonStates(), (TButtonStates{true, false, false}));
}

}  // namespace
