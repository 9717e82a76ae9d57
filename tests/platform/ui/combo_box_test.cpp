// SPDX-License-Identifier: GPL-3.0-or-later
// The editable, sorted combo box: its entries, its selection and its text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/strings/exceptions.h"
#include "test_form.h"
#include "tests/support/ui/message_capture.h"
#include "tests/support/ui/test_driver.h"

namespace {

using Entries = std::vector<std::string>;

// Exercises the combo box through its three parts, the entry list, the selected index and the edit
// text, which can differ from one another. Tests fill the list through Items, act from code or
// with simulated keys, then compare all parts and the handler log. Typing changes the text but not
// the selection, whereas choosing an entry sets both. The derived fixture adds a handler that
// writes into the box while the user types, to check where caret and selected text end up.
class ComboBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui_test::ShowAndActivate(form_);
        // Drops whatever showing and activating the form logged, so a test starts with an empty
        // log.
        form_.TakeLog();
    }
    Entries EntriesOf(TComboBox& combo) {
        Entries entries;
        for (int i = 0; i < combo.Items().Count(); ++i) {
            entries.push_back(combo.Items()[i]);
        }
        return entries;
    }
    // Entries go in one at a time, so with a sorted box the order given here decides only how
    // texts that compare equal are placed.
    void Fill(const Entries& entries) {
        for (const std::string& entry : entries) {
            combo().Items().Add(entry);
        }
    }
    TComboBox& combo() { return *form_.ComboBox1; }

    // Declared before the form, so it is built first and destroyed last and is there for the
    // form's whole life.
    ui_test::MessageCapture messages_;
    TTestForm form_;
};

TEST_F(ComboBoxTest, EntriesSortWithoutRegardToCaseAndKeepDuplicates) {
    // "Basket", "BASKET" and "basket" compare equal and must come out in the order they were
    // added.
    Fill({"zigzag", "Basket", "(None)", "gems", "BASKET", "Trellis", "basket", "10 Lines"});
    EXPECT_EQ(EntriesOf(combo()), (Entries{"(None)", "10 Lines", "Basket", "BASKET", "basket",
                                           "gems", "Trellis", "zigzag"}));
}

TEST_F(ComboBoxTest, AnUnsortedComboBoxKeepsTheOrderOfAdding) {
    TFormDescription description = TTestForm::Description();
    // Sorted is changed in the description because the form takes its set-up from there when it is
    // built.
    for (TControlDescription& control : description.Controls) {
        if (control.Name == "ComboBox1") {
            control.Sorted = false;
        }
    }
    TTestForm unsorted(description);
    for (const char* entry : {"b", "C", "a"}) {
        unsorted.ComboBox1->Items().Add(entry);
    }
    EXPECT_EQ(EntriesOf(*unsorted.ComboBox1), (Entries{"b", "C", "a"}));
}

// A list added in one step ends as adding its texts one by one would: the same entries in
// the same places, the same entry selected, the text untouched and no handler run.
TEST_F(ComboBoxTest, AddingAListAtOnceEndsAsAddingEachEntry) {
    // The two differ only in character 256, so they are equal once cut to 255. Compared uncut,
    // longB would go before longA. The entries would look the same either way, but the selection
    // would not: after "a" is added, longA must be at index 1, not 2.
    const std::string longA = std::string(255, 'a') + "2";
    const std::string longB = std::string(255, 'a') + "1";
    struct Case {
        const char* what;
        bool sorted;
        Entries present;
        int selected;
        Entries added;
    };
    // In the second case the present entries sort to basket, Gems, Weave, so index 1 selects Gems.
    // Four of the added texts go before it and "GEMS" goes after it as an equal, which moves the
    // selection to 5.
    const Case cases[] = {
        {"into an empty box", true, {}, -1, {"zigzag", "Basket", "BASKET", "(None)", "basket"}},
        {"around a selected entry",
         true,
         {"Gems", "basket", "Weave"},
         1,
         {"Basket", "argyle", "GEMS", "zz", "BASKET", "Argyle"}},
        {"after the last entry", true, {"a", "b"}, 1, {"c", "B"}},
        {"texts equal once cut", true, {longA}, 0, {longB, "a"}},
        {"unsorted", false, {"b", "C"}, 0, {"a", "B", "a"}},
        {"nothing", true, {"a"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFormDescription description = TTestForm::Description();
        for (TControlDescription& control : description.Controls) {
            if (control.Name == "ComboBox1") {
                control.Sorted = c.sorted;
            }
        }
        // Two forms built alike: the one filled entry by entry supplies the expected result for
        // the other.
        TTestForm oneByOne(description);
        TTestForm atOnce(description);
        for (TTestForm* form : {&oneByOne, &atOnce}) {
            for (const std::string& entry : c.present) {
                form->ComboBox1->Items().Add(entry);
            }
            form->ComboBox1->SetItemIndex(c.selected);
            // This has to follow SetItemIndex, which writes the selected entry into the text and
            // would replace "typed".
            form->ComboBox1->SetText("typed");
            // Empties the log so that the check at the end sees only what AddStrings caused.
            form->TakeLog();
        }
        for (const std::string& entry : c.added) {
            oneByOne.ComboBox1->Items().Add(entry);
        }
        atOnce.ComboBox1->Items().AddStrings(c.added);
        EXPECT_EQ(EntriesOf(*atOnce.ComboBox1), EntriesOf(*oneByOne.ComboBox1));
        EXPECT_EQ(atOnce.ComboBox1->ItemIndex(), oneByOne.ComboBox1->ItemIndex());
        EXPECT_EQ(atOnce.ComboBox1->Text(), "typed");
        EXPECT_EQ(atOnce.TakeLog(), Entries{});
    }
}

TEST_F(ComboBoxTest, LookUpIgnoresTheCaseOfLettersOnly) {
    Fill({"Basket", "Gems", "\xC4rger"});
    TStrings& items = combo().Items();
    EXPECT_EQ(items.IndexOf("basket"), 0);
    EXPECT_EQ(items.IndexOf("GEMS"), 1);
    EXPECT_EQ(items.IndexOf("\xC4rger"), 2);
    EXPECT_EQ(items.IndexOf("\xE4rger"), -1);  // only a to z fold
    EXPECT_EQ(items.IndexOf("Baske"), -1);
}

TEST_F(ComboBoxTest, DeleteOutsideTheListDoesNothing) {
    Fill({"a", "b"});
    // An index outside the list is ignored here, whereas TStringList throws for it; Get on this
    // box still throws, as the last line shows.
    combo().Items().Delete(2);
    combo().Items().Delete(-1);
    EXPECT_EQ(EntriesOf(combo()), (Entries{"a", "b"}));
    combo().Items().Delete(0);
    EXPECT_EQ(EntriesOf(combo()), (Entries{"b"}));
    EXPECT_THROW(combo().Items().Get(1), EStringListError);
}

TEST_F(ComboBoxTest, TheSelectionStaysWhileTheUserTypesAndGoesWithTheEntries) {
    Fill({"Basket", "Gems", "Trellis"});
    ui_test::PickItem(combo(), 1);
    EXPECT_EQ(combo().ItemIndex(), 1);

    ui_test::SelectAllAndType(combo(), "some new name");
    ui_test::Press(combo(), ui_test::TKey::Enter);
    // Neither Enter nor leaving the box may match the typed text against the entries and move the
    // selection.
    ui_test::FocusAway(combo());
    EXPECT_EQ(combo().Text(), "some new name");
    EXPECT_EQ(combo().ItemIndex(), 1);

    // Typing a listed name in other letters neither selects it nor changes its case.
    ui_test::SelectAllAndType(combo(), "trellis");
    ui_test::FocusAway(combo());
    EXPECT_EQ(combo().Text(), "trellis");
    EXPECT_EQ(combo().ItemIndex(), 1);

    // Adding before the selected entry keeps the same entry selected.
    combo().Items().Add("Argyle");
    // "Argyle" takes index 0, so Gems moves from 1 to 2; the text still holds what was typed.
    EXPECT_EQ(combo().ItemIndex(), 2);
    EXPECT_EQ(combo().Text(), "trellis");

    combo().Items().Clear();
    EXPECT_EQ(combo().ItemIndex(), -1);
    EXPECT_EQ(combo().Items().Count(), 0);
    EXPECT_EQ(combo().Text(), "trellis");  // clearing the entries leaves the text
}

TEST_F(ComboBoxTest, TheProgramSelectsAnEntryByIndex) {
    Fill({"Basket", "Gems"});
    combo().SetItemIndex(1);
    EXPECT_EQ(combo().Text(), "Gems");
    EXPECT_EQ(combo().ItemIndex(), 1);
    // Index -1 removes the selection. Like selecting from code, it runs no change handler, which
    // the empty log confirms.
    combo().SetItemIndex(-1);
    EXPECT_EQ(combo().ItemIndex(), -1);
    EXPECT_EQ(form_.TakeLog(), Entries{});
}

TEST_F(ComboBoxTest, TextsAreCutTo255Characters) {
    const std::string longText(300, 'x');
    combo().SetText(longText);
    EXPECT_EQ(combo().Text(), longText.substr(0, 255));
    combo().Items().Add(std::string(300, 'y'));
    EXPECT_EQ(combo().Items()[0], std::string(255, 'y'));

    // After 254 characters there is room for one more, so "b" goes in and "c" and "d" are refused.
    ui_test::SelectAllAndType(combo(), std::string(254, 'a') + "bcd");
    EXPECT_EQ(combo().Text(), std::string(254, 'a') + "b");
}

TEST_F(ComboBoxTest, EnterAddsNothingAndChangesNothing) {
    Fill({"Basket"});
    ui_test::SelectAllAndType(combo(), "basket");
    // Typing has logged changes of its own; they are taken out so that the last check covers Enter
    // alone.
    form_.TakeLog();
    ui_test::Press(combo(), ui_test::TKey::Enter);
    EXPECT_EQ(EntriesOf(combo()), Entries{"Basket"});
    EXPECT_EQ(combo().Text(), "basket");
    // The typed text equals an entry but for its case, yet nothing was picked, so no entry is
    // selected.
    EXPECT_EQ(combo().ItemIndex(), -1);
    EXPECT_EQ(form_.TakeLog(), Entries{});
}

TEST_F(ComboBoxTest, TypingReplacesTheTextTheFocusSelected) {
    // The window's activation gave the combo box the focus.
    ASSERT_TRUE(combo().Focused());
    // The key goes in without selecting first: the result is "x" alone only if gaining the focus
    // had selected the old text.
    ui_test::Type(combo(), "x");
    EXPECT_EQ(combo().Text(), "x");
}

// A change handler that gives a typed name its entry's letter case, as the name boxes do.
class ComboBoxTypingTest : public ComboBoxTest {
  protected:
    void SetUp() override {
        ComboBoxTest::SetUp();
        Fill({"Basket", "Gems"});
        form_.Extra["ComboBox1Change"] = [this] {
            // IndexOf ignores letter case, so "gems" finds "Gems". A text that is not listed gives
            // -1 and stays as typed.
            const int listed = combo().Items().IndexOf(combo().Text());
            if (listed >= 0) {
                // Writes the entry's own spelling into the text. Selecting from code runs no
                // change handler, so this does not call itself again.
                combo().SetItemIndex(listed);
            }
        };
    }
};

TEST_F(ComboBoxTypingTest, TheEntrysCaseLeavesTheCaretWhereTheTypingWas) {
    struct Case {
        const char* what;
        std::function<void()> keys;
        std::string text;
        // Holds the caret position and the selected text; an empty second part means nothing is
        // selected.
        ui_test::TCaret caret;
    };
    // The handler runs after each key, so "gems2" passes through "gems", which becomes "Gems" with
    // the caret at 4; the "2" then lands behind it. Were the rewritten text selected, the "2"
    // would replace it. In the "typed inside" case Home and Right put the caret at 1, and the "e"
    // completes the name with the caret at 2, not at the end.
    const std::vector<Case> cases = {
        {"typed whole", [this] { ui_test::SelectAllAndType(combo(), "gems"); }, "Gems", {4, ""}},
        {"typed on", [this] { ui_test::SelectAllAndType(combo(), "gems2"); }, "Gems2", {5, ""}},
        {"typed inside",
         [this] {
             ui_test::SelectAllAndType(combo(), "gms");
             ui_test::PressKey(form_, ui_test::TKey::Home);
             ui_test::PressKey(form_, ui_test::TKey::Right);
             ui_test::TypeKeys(form_, "e");
         },
         "Gems",
         {2, ""}},
        {"deleted back to a name",
         [this] {
             ui_test::SelectAllAndType(combo(), "basketx");
             ui_test::PressKey(form_, ui_test::TKey::Backspace);
         },
         "Basket",
         {6, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.keys();
        EXPECT_EQ(combo().Text(), c.text);
        EXPECT_EQ(ui_test::Caret(combo()), c.caret);
    }
    EXPECT_EQ(combo().ItemIndex(), 0);  // the last name typed is still the selected entry
}

// Any other text the program sets in a focused combo box is selected, so the next key replaces
// it, whether or not the user was typing.
TEST_F(ComboBoxTypingTest, OtherTextsTheProgramSetsAreSelected) {
    // Takes the place of the fixture's handler, so that the text written differs from the typed
    // one in more than letter case.
    form_.Extra["ComboBox1Change"] = [this] {
        if (combo().Text() == "ab") {
            combo().SetText("Replaced");
        }
    };
    ui_test::SelectAllAndType(combo(), "ab");
    // All 8 characters are selected with the caret at their end, which is why the next key leaves
    // just "c".
    EXPECT_EQ(ui_test::Caret(combo()), (ui_test::TCaret{8, "Replaced"}));
    ui_test::TypeKeys(form_, "c");
    EXPECT_EQ(combo().Text(), "c");

    combo().SetText("C");  // the same letters, but not while typing
    EXPECT_EQ(ui_test::Caret(combo()), (ui_test::TCaret{1, "C"}));
    // A selection made from code outside typing also leaves the whole entry selected.
    combo().SetItemIndex(1);
    EXPECT_EQ(ui_test::Caret(combo()), (ui_test::TCaret{4, "Gems"}));
}

}  // namespace
