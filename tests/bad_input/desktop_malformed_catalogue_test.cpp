// SPDX-License-Identifier: GPL-3.0-or-later
// The Desktop window on a catalogue full of malformed values: the load names the stored pattern
// without decoding anything, and OK changes exactly the lines it writes.
#include "bad_input_support.h"
#include "desktop/desktop_fixture.h"
#include "malformed_catalogue.h"

namespace {

using bad_input::MalformedCatalogue;
using bad_input::TakeErrors;
using Strings = std::vector<std::string>;

class DesktopMalformedCatalogueTest : public DesktopWindowTest {};

std::string ValueOf(const std::string& name) {
    for (const auto& entry : MalformedCatalogue()) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    ADD_FAILURE() << "no entry " << name;
    return {};
}

TEST_F(DesktopMalformedCatalogueTest, TheLoadNamesTheStoredValueAndReportsNothing) {
    struct Case {
        std::string pattern;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"1 2  3 4 5 6 7 8", "TwoBlanks"},
        {"1 2 3 x4 5 6 7 8", "Letters"},
        {"(none)", "(none)"},                    // the combo boxes' initial text: no lookup
        {"(None)", "(None)"},                    // the marker entry's value names it
        {"1 2 3 4 5 6 7 8", "1 2 3 4 5 6 7 8"},  // no value matches: the raw text
        {"\xC3\xA9 0 0 0 0 0 0 0", "\xC3\xA9t\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[Desktop] Pattern=" + c.pattern);
        TempWindowsDir dir;
        dir.Write("control.ini", bad_input::MalformedCatalogueText());
        dir.Write("win.ini", bad_input::StoredWinIni(c.pattern));
        const std::string control = dir.Read("control.ini");
        const std::string win = dir.Read("win.ini");
        TForm1 form;
        ui_test::ShowAndActivate(form);

        EXPECT_EQ(TakeErrors(messages_), Strings{});
        EXPECT_EQ(form.ComboBox1->Text(), c.shown);
        Strings names;
        for (const auto& entry : MalformedCatalogue()) {
            names.push_back(entry.name);
        }
        EXPECT_EQ(bad_input::SortedBytewise(Items(*form.ComboBox1)),
                  bad_input::SortedBytewise(names));
        // The blink rate the load writes back is the stored one: no byte changes.
        EXPECT_EQ(dir.Read("win.ini"), win);

        ui_test::Click(*form.Button3);
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(dir.Read("control.ini"), control);
        EXPECT_EQ(dir.Read("win.ini"), win);
    }
}

// A pick of any name, malformed value or odd bytes, then Tile and OK: the Pattern line gets the
// catalogue's value as it stands, TileWallPaper becomes 1, and every other byte stays.
TEST_F(DesktopMalformedCatalogueTest, OkChangesOnlyThePatternAndTilingLines) {
    const std::string win = bad_input::StoredWinIni("0 0 0 0 0 0 0 0");
    struct Case {
        std::string picked;  // empty: a typed text that is no catalogue name
        std::string stored;  // the Pattern value OK leaves
    };
    const std::vector<Case> cases = {
        {"Letters", ValueOf("Letters")},
        {"Short", ValueOf("Short")},
        {"LowerNone", "(none)"},
        {"EqualsInside", ValueOf("EqualsInside")},
        {"EqualsAfter", ValueOf("EqualsAfter")},
        {"Empty", ""},
        {"(None)", "(None)"},
        {"Caf\xE9", ValueOf("Caf\xE9")},
        {"Odd\x01"
         "Byte",
         ValueOf("Odd\x01"
                 "Byte")},
        {"\xFF\xFE"
         "Wide",
         ValueOf("\xFF\xFE"
                 "Wide")},
        {"", "0 0 0 0 0 0 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        TempWindowsDir dir;
        dir.Write("control.ini", bad_input::MalformedCatalogueText());
        dir.Write("win.ini", win);
        const std::string control = dir.Read("control.ini");
        TForm1 form;
        ui_test::ShowAndActivate(form);
        if (c.picked.empty()) {
            ui_test::SelectAllAndType(*form.ComboBox1, "No such name");
        } else {
            const int index = form.ComboBox1->Items().IndexOf(c.picked);
            ASSERT_GE(index, 0);
            ui_test::PickItem(*form.ComboBox1, index);
            ASSERT_EQ(form.ComboBox1->Text(), c.picked);
        }
        ui_test::Click(*form.RadioButton1);
        ui_test::Click(*form.Button2);

        EXPECT_EQ(TakeErrors(messages_), Strings{});
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(dir.Read("control.ini"), control);
        std::string expected = bad_input::ReplacedOnce(win, "Pattern=0 0 0 0 0 0 0 0\r\n",
                                                       "Pattern=" + c.stored + "\r\n");
        expected = bad_input::ReplacedOnce(expected, "TileWallPaper=0\r\n", "TileWallPaper=1\r\n");
        EXPECT_EQ(dir.Read("win.ini"), expected);
    }
}

}  // namespace
