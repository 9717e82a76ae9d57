// SPDX-License-Identifier: GPL-3.0-or-later
// Catalogue names in UTF-8 or in the old code page: shown readably, picked, and changed or
// removed in control.ini by exactly the bytes they have there.
#include "editor_fixture.h"

namespace {

struct TName {
    const char* kind;
    std::string bytes;  // as control.ini has it
    std::string shown;  // in UTF-8
};

const TName kNames[] = {
    {"UTF-8", "Caf\xC3\xA9", "Caf\xC3\xA9"},
    {"Windows-1252", "Caf\xE9", "Caf\xC3\xA9"},
    {"bytes without a character", "\x81\x9D", "\xC2\x81\xC2\x9D"},
    {"cut UTF-8", "Caf\xC3", "Caf\xC3\x83"},
};

class EditorNamesTest : public EditorTest {};

TEST_F(EditorNamesTest, APickedNameIsChangedAndRemovedByItsOwnBytes) {
    for (const TName& name : kNames) {
        SCOPED_TRACE(name.kind);
        const std::vector<std::string> lines = {"Basket=240 0 240 0 10 10 10 10",
                                                name.bytes + "=0 0 0 0 0 0 0 0"};
        WriteCatalogue(lines);
        WriteDesktopPattern("(None)");
        TForm2& editor = OpenEditor();
        const int index = editor.ComboBox1->Items().IndexOf(name.bytes);
        ASSERT_GE(index, 0);
        EXPECT_EQ(ui_test::ShownEntry(*editor.ComboBox1, index), name.shown);

        ui_test::PickItem(*editor.ComboBox1, index);
        EXPECT_EQ(ui_test::ShownText(*editor.ComboBox1), name.shown);
        ClickCell(0, 0);
        ui_test::Click(*editor.Button5);  // Change
        EXPECT_EQ(dir_.Read("control.ini"),
                  CatalogueText({lines[0], name.bytes + "=128 0 0 0 0 0 0 0"}));

        ui_test::Click(*editor.Button6);  // Remove
        EXPECT_EQ(dir_.Read("control.ini"), CatalogueText({lines[0]}));
        EXPECT_TRUE(messages_.empty());
    }
}

}  // namespace
