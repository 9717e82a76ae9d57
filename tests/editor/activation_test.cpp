// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the editor: the catalogue's names, the desktop's current pattern by name or value, and
// the first state of the surfaces and buttons.
#include "editor_fixture.h"

namespace {

using ActivationTest = EditorTest;

TEST_F(ActivationTest, NamesTheCurrentPatternAndShowsIt) {
    WriteCatalogue(StoredCatalogue());
    WriteDesktopPattern(kTrellis);
    TForm2& form = OpenEditor();

    EXPECT_EQ(Names(), (std::vector<std::string>{"Basket", "Gems", "Trellis", "Zigzag"}));
    EXPECT_EQ(form.ComboBox1->Text(), "Trellis");
    EXPECT_EQ(CurrentPattern, kTrellis);
    EXPECT_EQ(GridValue(), kTrellis);
    EXPECT_TRUE(SurfacesAgree());
    EXPECT_TRUE(SampleTiled());
    // Naming the pattern is not choosing it: Add, Change and Remove wait for the user.
    EXPECT_EQ(ButtonStates(), (TButtonStates{false, false, false}));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(ActivationTest, TwoEntriesWithTheCurrentValueGiveTheOneThatSortsFirst) {
    WriteCatalogue({"(None)=(None)", "Zebra=" + kGems, "Apple=" + kGems});
    WriteDesktopPattern(kGems);
    EXPECT_EQ(OpenEditor().ComboBox1->Text(), "Apple");
}

// When no catalogue line holds the value, the name box shows the value itself; the lookup
// compares values exactly, so a doubled blank finds no name (and the value then fails to decode).
TEST_F(ActivationTest, AnUncataloguedValueIsShownAsItsText) {
    struct Case {
        std::string pattern;
        std::string grid;   // empty: the grid stays clear
        std::string error;  // the one message shown, if any
    };
    const std::vector<Case> cases = {
        {"1 2 3 4 5 6 7 8", "1 2 3 4 5 6 7 8", ""},
        {"129 66  36 24 24 36 66 129", "", "'' is not a valid integer value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        messages_.clear();
        WriteCatalogue(StoredCatalogue());
        WriteDesktopPattern(c.pattern);
        TForm2& form = OpenEditor();
        EXPECT_EQ(form.ComboBox1->Text(), c.pattern);
        if (c.error.empty()) {
            EXPECT_TRUE(messages_.empty());
            EXPECT_EQ(GridValue(), c.grid);
        } else {
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_EQ(messages_[0].Kind, TMessageKind::Error);
            EXPECT_EQ(messages_[0].Text, c.error);
        }
        EXPECT_TRUE(SurfacesAgree());
        EXPECT_EQ(ButtonStates(), (TButtonStates{false, false, false}));
    }
}

// "(None)" and a missing key draw nothing: the surfaces keep the outline of their reset.
TEST_F(ActivationTest, NoPatternDrawsNothing) {
    struct Case {
        const char* what;
        bool writeKey;
    };
    for (const Case& c : {Case{"(None)", true}, Case{"no Pattern key", false}}) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        WriteCatalogue(StoredCatalogue());
        if (c.writeKey) {
            WriteDesktopPattern("(None)");
        } else {
            dir_.Write("win.ini", "[Desktop]\r\nWallpaper=(None)\r\n");
        }
        TForm2& form = OpenEditor();
        EXPECT_EQ(form.ComboBox1->Text(), "");
        EXPECT_EQ(CurrentPattern, "(None)");
        EXPECT_EQ(GridValue(), "0 0 0 0 0 0 0 0");
        EXPECT_TRUE(ClearedWithOutline(form.Image1->Picture(), 160, 170));
        EXPECT_TRUE(ClearedWithOutline(form.Image2->Picture(), 89, 145));
        EXPECT_EQ(ui_test::ShownPixel(*form.Image1, 0, 0), clBlack);
        EXPECT_EQ(ui_test::ShownPixel(*form.Image2, 44, 70), kBackgroundRGB);
        ASSERT_NE(form.PatternBitmap, nullptr);
        EXPECT_EQ(form.PatternBitmap->Width(), 8);
        EXPECT_EQ(form.PatternBitmap->Height(), 8);
        for (TColor pixel : form.PatternBitmap->Pixels()) {
            EXPECT_EQ(pixel, kBackgroundRGB);
        }
        EXPECT_TRUE(messages_.empty());
    }
}

// The marker entry is left out by its name, wherever it stands in the section; every other name
// is offered and shows its own pattern.
TEST_F(ActivationTest, OnlyTheMarkerEntryIsLeftOut) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"marker not first",
         {"Zigzag=" + kZigzag, "(None)=(None)", "Basket=" + kBasket, "Gems=" + kGems}},
        {"no marker", {"Zigzag=" + kZigzag, "Basket=" + kBasket, "Gems=" + kGems}},
        {"marker in other letter case is a name",
         {"(none)=" + kGems, "Basket=" + kBasket, "Zigzag=" + kZigzag}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteCatalogue(c.lines);
        WriteDesktopPattern("(None)");
        TForm2& form = OpenEditor();
        std::vector<std::string> expected;
        for (const std::string& line : c.lines) {
            if (TextBefore(line, '=') != "(None)") {
                expected.push_back(TextBefore(line, '='));
            }
        }
        std::sort(expected.begin(), expected.end(),
                  [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
        EXPECT_EQ(Names(), expected);
        for (const std::string& line : c.lines) {
            const std::string name = TextBefore(line, '=');
            if (name == "(None)") {
                continue;
            }
            SCOPED_TRACE(name);
            ui_test::SelectAllAndType(*form.ComboBox1, name);
            EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));
            EXPECT_EQ(GridValue(), TextAfter(line, '='));
            EXPECT_TRUE(SurfacesAgree());
        }
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(ActivationTest, NoCatalogueGivesAnEmptyList) {
    WriteDesktopPattern(kGems);
    TForm2& form = OpenEditor();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(form.ComboBox1->Text(), kGems);
    EXPECT_EQ(GridValue(), kGems);
    EXPECT_TRUE(messages_.empty());
}

}  // namespace

namespace {

TEST_F(ActivationTest, TheDialogStandsWhereTheDesktopWindowPutsIt) {
    TForm2& form = OpenEditor();
    EXPECT_EQ(form.Caption(), "Desktop - Edit Pattern");
    EXPECT_EQ(form.Left(), 204);
    EXPECT_EQ(form.Top(), 96);
    EXPECT_EQ(form.ClientWidth(), 356);
    EXPECT_EQ(form.ClientHeight(), 226);
    EXPECT_FALSE(ui_test::Resizable(form));
}

}  // namespace
