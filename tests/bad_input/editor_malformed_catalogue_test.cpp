// SPDX-License-Identifier: GPL-3.0-or-later
// The pattern editor on a catalogue full of values that are no pattern values: each failing
// decode is reported once, with the text it stopped at, and nothing in the files changes unless
// OK is asked to copy a value.
#include "bad_input_support.h"
#include "editor/editor_fixture.h"
#include "malformed_catalogue.h"

namespace {

using bad_input::MalformedCatalogue;
using bad_input::NotAnInteger;
using bad_input::TakeErrors;
using Strings = std::vector<std::string>;

class EditorMalformedCatalogueTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        dir_.Write("control.ini", bad_input::MalformedCatalogueText());
    }
    void Pick(const std::string& name) {
        const int index = Editor().ComboBox1->Items().IndexOf(name);
        ASSERT_GE(index, 0) << name;
        ui_test::PickItem(*Editor().ComboBox1, index);
    }
};

TEST_F(EditorMalformedCatalogueTest, EachPickReportsItsBadTextOnceAndCancelKeepsTheFiles) {
    dir_.Write("win.ini", bad_input::StoredWinIni("(None)"));
    const std::string control = dir_.Read("control.ini");
    const std::string win = dir_.Read("win.ini");

    const int result = RunModal([this](TForm2& form) {
        EXPECT_EQ(TakeErrors(messages_), Strings{});
        Strings listed;
        for (const auto& entry : MalformedCatalogue()) {
            if (entry.name != "(None)") {
                listed.push_back(entry.name);
            }
        }
        EXPECT_EQ(bad_input::SortedBytewise(Names()), bad_input::SortedBytewise(listed));

        for (const auto& entry : MalformedCatalogue()) {
            if (entry.name == "(None)") {
                continue;
            }
            SCOPED_TRACE(entry.name);
            const std::string gridBefore = GridValue();
            Pick(entry.name);
            EXPECT_EQ(form.ComboBox1->Text(), entry.name);
            EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));
            if (entry.badText) {
                EXPECT_EQ(TakeErrors(messages_), Strings{NotAnInteger(*entry.badText)});
            } else {
                EXPECT_EQ(TakeErrors(messages_), Strings{});
                EXPECT_EQ(GridValue(), entry.grid.value_or(gridBefore));
                EXPECT_TRUE(SurfacesAgree());
            }
        }
        ui_test::Click(*form.Button2);
    });

    EXPECT_EQ(result, 2);
    EXPECT_EQ(TakeErrors(messages_), Strings{});
    EXPECT_EQ(dir_.Read("control.ini"), control);
    EXPECT_EQ(dir_.Read("win.ini"), win);
}

// The desktop pattern the activation finds: named when a catalogue value matches it exactly,
// and decoded whether named or not, with one message when it is no pattern value.
TEST_F(EditorMalformedCatalogueTest, ActivationOnABadDesktopPatternReportsItOnce) {
    struct Case {
        std::string pattern;
        std::string shown;
        std::optional<std::string> badText;
    };
    const std::vector<Case> cases = {
        {"1 2 3", "Short", ""},
        {"1 2  3 4 5 6 7 8", "TwoBlanks", ""},
        {"(none)", "(none)", "(none)"},  // the exact lower-case marker: no lookup, still decoded
        {"", "", ""},
        {"(NONE)", "(NONE)", "(NONE)"},
        {"$FF $0f 0 0 0 0 0 0", "Hex", std::nullopt},
        {"\xC3\xA9 0 0 0 0 0 0 0", "\xC3\xA9t\xC3\xA9", "\xC3\xA9"},
        {"(None)", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[Desktop] Pattern=" + c.pattern);
        dir_.Write("win.ini", bad_input::StoredWinIni(c.pattern));
        const std::string control = dir_.Read("control.ini");
        const std::string win = dir_.Read("win.ini");
        const int result = RunModal([this, &c](TForm2& form) {
            EXPECT_EQ(form.ComboBox1->Text(), c.shown);
            if (c.badText) {
                EXPECT_EQ(TakeErrors(messages_), Strings{NotAnInteger(*c.badText)});
            } else {
                EXPECT_EQ(TakeErrors(messages_), Strings{});
            }
            ui_test::Click(*form.Button2);
        });
        EXPECT_EQ(result, 2);
        EXPECT_EQ(TakeErrors(messages_), Strings{});
        EXPECT_EQ(dir_.Read("control.ini"), control);
        EXPECT_EQ(dir_.Read("win.ini"), win);
    }
}

// OK copies the chosen name's value as the catalogue holds it, malformed or not, into exactly
// the Pattern line.
TEST_F(EditorMalformedCatalogueTest, OkCopiesTheChosenValueIntoThePatternLineOnly) {
    const std::string win = bad_input::StoredWinIni("0 0 0 0 0 0 0 0");
    for (const char* name :
         {"Letters", "LowerNone", "EqualsInside", "Empty", "Caf\xE9", "\xC3\xA9t\xC3\xA9"}) {
        SCOPED_TRACE(name);
        std::string value;
        for (const auto& entry : MalformedCatalogue()) {
            if (entry.name == name) {
                value = entry.value;
            }
        }
        dir_.Write("win.ini", win);
        const std::string control = dir_.Read("control.ini");
        const int result = RunModal([this, name](TForm2& form) {
            Pick(name);
            TakeErrors(messages_);  // the pick's own report is the other test's concern
            ui_test::Click(*form.Button1);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(TakeErrors(messages_), Strings{});
        EXPECT_EQ(dir_.Read("control.ini"), control);
        EXPECT_EQ(dir_.Read("win.ini"), bad_input::ReplacedOnce(win, "Pattern=0 0 0 0 0 0 0 0\r\n",
                                                                "Pattern=" + value + "\r\n"));
    }
}

}  // namespace
