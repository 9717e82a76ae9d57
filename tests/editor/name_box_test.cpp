// SPDX-License-Identifier: GPL-3.0-or-later
// The name box: what typing and picking enable, and which pattern they show.
#include "editor_fixture.h"

namespace {

class NameBoxTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        WriteCatalogue(
            {"(None)=(None)", "Basket=" + kBasket, "Gems=" + kGems, "Empty=", "Zigzag=" + kZigzag});
        WriteDesktopPattern(kTrellis);  // uncatalogued: shown by value
        OpenEditor();
    }
};

TEST_F(NameBoxTest, TypingGivesTheThreeStates) {
    struct Case {
        const char* typed;
        std::string text;  // the name box's text afterwards
        TButtonStates buttons;
        std::string grid;
    };
    const std::vector<Case> cases = {
        {"", "", {false, false, false}, kTrellis},
        {"Mine", "Mine", {true, false, false}, kTrellis},
        {"gems", "Gems", {false, true, true}, kGems},  // the entry's own letter case
        {"ZIGZAG", "Zigzag", {false, true, true}, kZigzag},
        {"Gem", "Gem", {true, false, false}, kZigzag},     // unlisted: the grid stays, to be added
        {"empty", "Empty", {false, true, true}, kZigzag},  // listed, but no line: nothing drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ui_test::SelectAllAndType(*Editor().ComboBox1, c.typed);
        if (std::string(c.typed).empty()) {
            ui_test::Press(*Editor().ComboBox1, ui_test::TKey::Backspace);
        }
        EXPECT_EQ(Editor().ComboBox1->Text(), c.text);
        EXPECT_EQ(ButtonStates(), c.buttons);
        EXPECT_EQ(GridValue(), c.grid);
        EXPECT_TRUE(SurfacesAgree());
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(NameBoxTest, PickingAnEntryShowsItsPattern) {
    ui_test::PickItem(*Editor().ComboBox1, 0);  // Basket, the name that sorts first
    EXPECT_EQ(Editor().ComboBox1->Text(), "Basket");
    EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));
    EXPECT_EQ(GridValue(), kBasket);
    EXPECT_TRUE(SurfacesAgree());
    EXPECT_TRUE(SampleTiled());

    // Typing on after the pick leaves the entry selected but names nothing listed.
    ui_test::Press(*Editor().ComboBox1, ui_test::TKey::End);
    ui_test::Type(*Editor().ComboBox1, "s");
    EXPECT_EQ(Editor().ComboBox1->Text(), "Baskets");
    EXPECT_EQ(ButtonStates(), (TButtonStates{true, false, false}));
    EXPECT_EQ(GridValue(), kBasket);
}

TEST_F(NameBoxTest, SettingTheTextFromCodeRunsNothing) {
    Editor().ComboBox1->SetText("Gems");
    ui_test::ProcessEvents();
    EXPECT_EQ(ButtonStates(), (TButtonStates{false, false, false}));
    EXPECT_EQ(GridValue(), kTrellis);
}

}  // namespace
