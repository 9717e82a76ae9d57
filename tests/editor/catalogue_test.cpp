// SPDX-License-Identifier: GPL-3.0-or-later
// Add, Change and Remove: what they store, what they keep, and what the window shows afterwards.
#include "editor_fixture.h"
#include "refused_writes.h"

namespace {

class CatalogueTest : public EditorTest {
  public:  // the buttons are taken by address in tables
    void OpenOn(const std::vector<std::string>& lines,
                TEditorHost host = TEditorHost::DesktopDialog) {
        WriteCatalogue(lines);
        WriteDesktopPattern("(None)");
        OpenEditor(host);
    }
    void Choose(const std::string& name) { ui_test::SelectAllAndType(*Editor().ComboBox1, name); }
    void Add() { ui_test::Click(*Editor().Button4); }
    void Change() { ui_test::Click(*Editor().Button5); }
    void Remove() { ui_test::Click(*Editor().Button6); }
    std::string Text() { return Editor().ComboBox1->Text(); }
    std::string Stored() { return dir_.Read("control.ini"); }
};

TEST_F(CatalogueTest, AddStoresTheGridUnderANewName) {
    OpenOn(StoredCatalogue());
    Choose("Gems");
    ClickCell(0, 7);  // row 7 gets 128
    Choose("Mine");
    ASSERT_EQ(ButtonStates(), (TButtonStates{true, false, false}));
    Add();
    std::vector<std::string> lines = StoredCatalogue();
    lines.push_back("Mine=16 56 124 56 16 0 0 128");
    EXPECT_EQ(Stored(), CatalogueText(lines));
    EXPECT_EQ(Text(), "Mine");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Basket", "Gems", "Mine", "Trellis", "Zigzag"}));
    EXPECT_EQ(ButtonStates(), (TButtonStates{true, false, false}));  // as they were
    EXPECT_TRUE(PatternsChanged);
    EXPECT_TRUE(SurfacesAgree());

    // Add again rewrites the same entry with the grid as it is then.
    ClickCell(0, 7);
    Add();
    lines.back() = "Mine=16 56 124 56 16 0 0 0";
    EXPECT_EQ(Stored(), CatalogueText(lines));

    // The new name shows what was stored.
    Choose("Basket");
    Choose("Mine");
    EXPECT_EQ(GridValue(), "16 56 124 56 16 0 0 0");
    EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(CatalogueTest, ChangeReplacesTheValueInItsPlace) {
    OpenOn(StoredCatalogue());
    Choose("gems");  // the entry's own letter case is stored
    ClickCell(7, 0);
    ASSERT_EQ(Text(), "Gems");
    Change();
    std::vector<std::string> lines = StoredCatalogue();
    lines[2] = "Gems=17 56 124 56 16 0 0 0";
    EXPECT_EQ(Stored(), CatalogueText(lines));
    EXPECT_EQ(Text(), "Gems");
    EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));
    EXPECT_TRUE(PatternsChanged);

    // A clear grid is stored as eight zeros.
    Choose("Trellis");
    for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
            if (PatternGrid[GridIndex(c, r)] == 1) {
                ClickCell(c, r);
            }
        }
    }
    Change();
    lines[3] = "Trellis=0 0 0 0 0 0 0 0";
    EXPECT_EQ(Stored(), CatalogueText(lines));
    EXPECT_TRUE(messages_.empty());
}

// Remove takes out the name's lines and keeps every other byte of the file, whatever stands in
// the section and wherever the marker entry is.
TEST_F(CatalogueTest, RemoveKeepsEveryOtherLine) {
    const std::string before =
        "; desktop patterns\r\n"
        "[Patterns]\r\n"
        "Zigzag=" +
        kZigzag +
        "\r\n"
        "(None)=(None)\r\n"
        "Rain=128 64 0 0 8 4 0 0\r\n"
        "; kept comment\r\n"
        "Basket=" +
        kBasket +
        "\r\n"
        "Empty=\r\n"
        "Rain=1 1 1 1 1 1 1 1\r\n"
        "Gems=" +
        kGems +
        "\r\n"
        "\r\n"
        "[Other]\r\n"
        "Rain=kept\r\n";
    struct Case {
        const char* name;
        std::string after;
    };
    auto without = [&before](std::vector<std::string> lines) {
        std::string text = before;
        for (const std::string& line : lines) {
            text.erase(text.find(line + "\r\n"), line.size() + 2);
        }
        return text;
    };
    const std::vector<Case> cases = {
        {"Basket", without({"Basket=" + kBasket})},  // sorts first
        {"Zigzag", without({"Zigzag=" + kZigzag})},  // the section's first line
        {"rain", without({"Rain=128 64 0 0 8 4 0 0", "Rain=1 1 1 1 1 1 1 1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatternsChanged = false;
        dir_.Write("control.ini", before);
        WriteDesktopPattern("(None)");
        OpenEditor();
        Choose(c.name);
        ASSERT_EQ(ButtonStates(), (TButtonStates{false, true, true}));
        const std::string chosen = Text();
        const std::string grid = GridValue();
        Remove();
        EXPECT_EQ(Stored(), c.after);
        EXPECT_EQ(Text(), "");
        EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));  // as they were
        EXPECT_TRUE(PatternsChanged);
        EXPECT_EQ(Editor().ComboBox1->Items().IndexOf(chosen), -1);
        EXPECT_NE(Editor().ComboBox1->Items().IndexOf("Gems"), -1);
        EXPECT_EQ(GridValue(), grid);  // the grid keeps what it showed
        EXPECT_TRUE(messages_.empty());
    }
}

// With the name box emptied, Remove finds nothing to take out and Change nothing to store; both
// still mark the catalogue changed.
TEST_F(CatalogueTest, AfterRemoveTheButtonsFindNoName) {
    OpenOn(StoredCatalogue());
    Choose("Trellis");
    Remove();
    std::vector<std::string> lines = StoredCatalogue();
    lines.erase(lines.begin() + 3);
    const std::string stored = CatalogueText(lines);
    ASSERT_EQ(Stored(), stored);
    for (auto press : {&CatalogueTest::Remove, &CatalogueTest::Change}) {
        PatternsChanged = false;
        (this->*press)();
        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(Text(), "");
        EXPECT_TRUE(PatternsChanged);
        EXPECT_EQ(Names(), (std::vector<std::string>{"Basket", "Gems", "Zigzag"}));
    }
}

TEST_F(CatalogueTest, RemovingTheLastNameLeavesTheMarker) {
    OpenOn({"(None)=(None)", "Only=1 2 3 4 5 6 7 8"});
    Choose("Only");
    Remove();
    EXPECT_EQ(Stored(), CatalogueText({"(None)=(None)"}));
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(Editor().PatternValues->Count(), 0);
}

// A write that fails shows its message and loses nothing: the file, the lists and the name box
// stay as they were.
TEST_F(CatalogueTest, AFailedWriteLosesNothing) {
    struct Case {
        const char* what;
        std::string name;
        void (CatalogueTest::*press)();
    };
    const std::vector<Case> cases = {
        {"Add", "New", &CatalogueTest::Add},
        {"Change", "Gems", &CatalogueTest::Change},
        {"Remove", "Gems", &CatalogueTest::Remove},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        PatternsChanged = false;
        OpenOn(StoredCatalogue());
        const std::string stored = Stored();
        Choose(c.name);
        ClickCell(4, 4);
        const std::vector<std::string> names = Names();
        const TButtonStates buttons = ButtonStates();
        {
            RefusedWrites refused;
            ASSERT_TRUE(refused.Active());
            (this->*c.press)();
        }
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].Kind, TMessageKind::Error);
        EXPECT_EQ(messages_[0].Text, "Unable to write to control.ini.");
        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(Names(), names);
        EXPECT_EQ(Editor().PatternValues->Count(), 4);
        EXPECT_EQ(Text(), c.name);
        EXPECT_EQ(ButtonStates(), buttons);
        EXPECT_TRUE(PatternsChanged);  // set before the write
        EXPECT_EQ(dir_.Read("control.ini"), stored);
    }
}

// patternpad has no window that asks whether the catalogue changed.
TEST_F(CatalogueTest, ThePatternEditorProgramSetsNoFlag) {
    OpenOn(StoredCatalogue(), TEditorHost::StandaloneProgram);
    Choose("Mine");
    Add();
    Choose("Gems");
    Change();
    Remove();
    std::vector<std::string> lines = StoredCatalogue();
    lines.erase(lines.begin() + 2);
    lines.push_back("Mine=0 0 0 0 0 0 0 0");
    EXPECT_EQ(Stored(), CatalogueText(lines));
    EXPECT_FALSE(PatternsChanged);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace
