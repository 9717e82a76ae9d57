// SPDX-License-Identifier: GPL-3.0-or-later
// Both windows on files far larger than the programs write: a 10 MB win.ini, names and values
// of 300 characters, a catalogue of 10,000 patterns. Each file is built once per test.
#include "bad_input_support.h"
#include "desktop/desktop_fixture.h"
#include "editor/editor_fixture.h"

namespace {

using bad_input::ReplacedOnce;
using bad_input::TakeErrors;
using Strings = std::vector<std::string>;

// A win.ini of 10 MB in many sections, the Desktop window's keys in the last two.
std::string TenMegabyteWinIni() {
    std::string file = "; installed fonts and programs\r\n";
    int section = 0;
    while (file.size() < 10 * 1024 * 1024) {
        file += "[Program group " + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 200; ++key) {
            file += "Item" + std::to_string(key) + "=C:\\PROGRAMS\\GROUP" +
                    std::to_string(section) + "\\ITEM" + std::to_string(key) + ".EXE,Item number " +
                    std::to_string(key) + "\r\n";
        }
        file += "\r\n";
        ++section;
    }
    return file +
           "[Desktop]\r\n"
           "Pattern=16 56 124 56 16 0 0 0\r\n"
           "Wallpaper=leaves.bmp\r\n"
           "TileWallPaper=1\r\n"
           "IconSpacing=90\r\n"
           "GridGranularity=2\r\n"
           "IconTitleWrap=0\r\n"
           "\r\n"
           "[windows]\r\n"
           "CursorBlinkRate=700\r\n"
           "BorderWidth=6\r\n"
           "ScreenSaveTimeOut=420\r\n"
           "CoolSwitch=0\r\n";
}

class DesktopLargeFilesTest : public DesktopWindowTest {};

TEST_F(DesktopLargeFilesTest, ATenMegabyteWinIniShowsItsValuesAndOkChangesOnlyItsLines) {
    const std::string win = TenMegabyteWinIni();
    ASSERT_GE(win.size(), 10u * 1024 * 1024);
    dir_.Write("win.ini", win);
    dir_.Write("control.ini",
               "[Patterns]\r\n(None)=(None)\r\nGems=16 56 124 56 16 0 0 0\r\n"
               "Weave=170 85 170 85 170 85 170 85\r\n");
    dir_.Write("leaves.bmp", "x");
    TForm1& form = OpenDesktop();

    EXPECT_EQ(TakeErrors(messages_), Strings{});
    EXPECT_EQ(form.ComboBox1->Text(), "Gems");
    EXPECT_EQ(form.ComboBox2->Text(), "leaves.bmp");
    EXPECT_TRUE(form.RadioButton1->Checked());
    EXPECT_EQ(form.SpinEdit4->Value(), 90);
    EXPECT_EQ(form.SpinEdit2->Value(), 2);
    EXPECT_FALSE(form.CheckBox2->Checked());
    EXPECT_EQ(form.SpinEdit3->Value(), 6);
    EXPECT_EQ(form.SpinEdit1->Value(), 7);
    EXPECT_FALSE(form.CheckBox1->Checked());
    EXPECT_EQ(form.ScrollBar1->Position(), -500);
    EXPECT_EQ(dir_.Read("win.ini"), win);  // the blink rate written back as it was

    ui_test::PickItem(*form.ComboBox1, form.ComboBox1->Items().IndexOf("Weave"));
    ui_test::SelectAllAndType(*form.SpinEdit3, "9");
    ui_test::Click(*form.Button2);

    EXPECT_EQ(TakeErrors(messages_), Strings{});
    std::string expected = ReplacedOnce(win, "Pattern=16 56 124 56 16 0 0 0\r\n",
                                        "Pattern=170 85 170 85 170 85 170 85\r\n");
    expected = ReplacedOnce(expected, "BorderWidth=6\r\n", "BorderWidth=9\r\n");
    EXPECT_TRUE(dir_.Read("win.ini") == expected) << "win.ini differs beyond its two lines";
}

const std::string kLong300 = "Long name " + std::string(290, 'n');  // 300 characters
// A pattern value padded to 300 characters: the read cuts it to 255, the decoding reads the
// first eight numbers only.
const std::string kLongValue = "1 2 3 4 5 6 7 8 " + std::string(284, 'v');

class EditorLongTextsTest : public EditorTest {};

// A 300-character name is listed cut to 255 and can be picked, but no key is read under it;
// a 300-character value is read cut to 255 and shows its pattern.
TEST_F(EditorLongTextsTest, LongNamesAndValuesAreCutAndPickedWithoutAnyChange) {
    const std::string control = "[Patterns]\r\n(None)=(None)\r\n" + kLong300 +
                                "=170 85 170 85 170 85 170 85\r\nLong value=" + kLongValue +
                                "\r\n" + std::string(300, 'K') + "=1 1 1 1 1 1 1 1\r\n";
    const std::string win = bad_input::StoredWinIni(kLongValue);
    dir_.Write("control.ini", control);
    dir_.Write("win.ini", win);

    const int result = RunModal([this](TForm2& form) {
        EXPECT_EQ(TakeErrors(messages_), Strings{});
        // The desktop pattern, cut to 255 as read, matches the long value's line.
        EXPECT_EQ(form.ComboBox1->Text(), "Long value");
        EXPECT_EQ(GridValue(), "1 2 3 4 5 6 7 8");
        EXPECT_EQ(bad_input::SortedBytewise(Names()),
                  bad_input::SortedBytewise(
                      {std::string(255, 'K'), kLong300.substr(0, 255), "Long value"}));

        const std::string gridBefore = GridValue();
        ui_test::PickItem(*form.ComboBox1,
                          form.ComboBox1->Items().IndexOf(kLong300.substr(0, 255)));
        EXPECT_EQ(form.ComboBox1->Text(), kLong300.substr(0, 255));
        EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));
        EXPECT_EQ(GridValue(), gridBefore);  // no line is read under a cut name
        EXPECT_EQ(TakeErrors(messages_), Strings{});

        ui_test::PickItem(*form.ComboBox1, form.ComboBox1->Items().IndexOf("Long value"));
        EXPECT_EQ(GridValue(), "1 2 3 4 5 6 7 8");
        EXPECT_EQ(TakeErrors(messages_), Strings{});

        // Typing a long name: the name box holds 255 characters at most.
        ui_test::SelectAllAndType(*form.ComboBox1, std::string(300, 't'));
        EXPECT_EQ(form.ComboBox1->Text(), std::string(255, 't'));
        EXPECT_EQ(ButtonStates(), (TButtonStates{true, false, false}));
        ui_test::Click(*form.Button2);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(TakeErrors(messages_), Strings{});
    EXPECT_EQ(dir_.Read("control.ini"), control);
    EXPECT_EQ(dir_.Read("win.ini"), win);
}

class DesktopLongTextsTest : public DesktopWindowTest {};

// 300-character values in win.ini show cut to 255; OK writes back what it shows, so exactly the
// Pattern and Wallpaper lines lose their last 45 characters. A 300-character section and key
// beside them keep every byte.
TEST_F(DesktopLongTextsTest, LongValuesShowCutAndOkRewritesOnlyTheirLines) {
    const std::string longWallpaper = std::string(296, 'w') + ".bmp";
    std::string win = bad_input::StoredWinIni(kLongValue);
    win = ReplacedOnce(win, "Wallpaper=(None)\r\n",
                       "Wallpaper=" + longWallpaper + "\r\n" + std::string(300, 'k') + "=" +
                           std::string(300, 'x') + "\r\n");
    win += "[" + std::string(300, 's') + "]\r\n" + std::string(300, 'k') + "=kept\r\n";
    const std::string control = "[Patterns]\r\n(None)=(None)\r\nLong value=" + kLongValue + "\r\n";
    dir_.Write("win.ini", win);
    dir_.Write("control.ini", control);
    TForm1& form = OpenDesktop();

    EXPECT_EQ(TakeErrors(messages_), Strings{});
    EXPECT_EQ(form.ComboBox1->Text(), "Long value");
    EXPECT_EQ(form.ComboBox2->Text(), longWallpaper.substr(0, 255));
    ui_test::Click(*form.Button2);

    EXPECT_EQ(TakeErrors(messages_), Strings{});
    EXPECT_EQ(dir_.Read("control.ini"), control);
    std::string expected = ReplacedOnce(win, "Pattern=" + kLongValue + "\r\n",
                                        "Pattern=" + kLongValue.substr(0, 255) + "\r\n");
    expected = ReplacedOnce(expected, "Wallpaper=" + longWallpaper + "\r\n",
                            "Wallpaper=" + longWallpaper.substr(0, 255) + "\r\n");
    EXPECT_EQ(dir_.Read("win.ini"), expected);
}

// A catalogue of 10,000 patterns after the marker, each with a value of its own.
struct BigCatalogue {
    std::string text;
    std::vector<std::string> names;
    std::vector<std::string> values;
};
BigCatalogue TenThousandPatterns() {
    BigCatalogue catalogue;
    catalogue.text = "[Patterns]\r\n(None)=(None)\r\n";
    for (int i = 0; i < 10000; ++i) {
        catalogue.names.push_back("Pattern " + std::to_string(10000 + i));
        catalogue.values.push_back(std::to_string(i % 256) + " " + std::to_string(i / 256) +
                                   " 0 0 0 0 0 255");
        catalogue.text += catalogue.names.back() + "=" + catalogue.values.back() + "\r\n";
    }
    catalogue.text += "\r\n[current]\r\ncolor schemes=Windows Default\r\n";
    return catalogue;
}

class EditorBigCatalogueTest : public EditorTest {};

TEST_F(EditorBigCatalogueTest, ListsTenThousandNamesShowsAPickAndRemovesOneLine) {
    const BigCatalogue catalogue = TenThousandPatterns();
    const std::string win = bad_input::StoredWinIni(catalogue.values[9876]);
    dir_.Write("control.ini", catalogue.text);
    dir_.Write("win.ini", win);

    const int result = RunModal([this, &catalogue](TForm2& form) {
        EXPECT_EQ(TakeErrors(messages_), Strings{});
        EXPECT_EQ(Names(), catalogue.names);
        EXPECT_EQ(form.ComboBox1->Text(), catalogue.names[9876]);
        EXPECT_EQ(form.PatternValues->Count(), 10000);

        ui_test::PickItem(*form.ComboBox1, 4321);
        EXPECT_EQ(form.ComboBox1->Text(), catalogue.names[4321]);
        EXPECT_EQ(GridValue(), catalogue.values[4321]);
        EXPECT_EQ(ButtonStates(), (TButtonStates{false, true, true}));

        ui_test::Click(*form.Button6);
        EXPECT_EQ(Names().size(), 9999u);
        EXPECT_EQ(form.ComboBox1->Items().IndexOf(catalogue.names[4321]), -1);
        ui_test::Click(*form.Button2);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(TakeErrors(messages_), Strings{});
    EXPECT_EQ(dir_.Read("control.ini"),
              ReplacedOnce(catalogue.text,
                           "\r\n" + catalogue.names[4321] + "=" + catalogue.values[4321] + "\r\n",
                           "\r\n"));
    EXPECT_EQ(dir_.Read("win.ini"), win);
}

class DesktopBigCatalogueTest : public DesktopWindowTest {};

TEST_F(DesktopBigCatalogueTest, FindsTheNameOfTheStoredPatternAmongTenThousand) {
    const BigCatalogue catalogue = TenThousandPatterns();
    const std::string win = bad_input::StoredWinIni(catalogue.values[9876]);
    dir_.Write("control.ini", catalogue.text);
    dir_.Write("win.ini", win);
    TForm1& form = OpenDesktop();

    EXPECT_EQ(TakeErrors(messages_), Strings{});
    EXPECT_EQ(form.ComboBox1->Text(), catalogue.names[9876]);
    EXPECT_EQ(form.ComboBox1->Items().Count(), 10001);
    ui_test::Click(*form.Button2);
    EXPECT_EQ(TakeErrors(messages_), Strings{});
    EXPECT_EQ(dir_.Read("control.ini"), catalogue.text);
    EXPECT_EQ(dir_.Read("win.ini"), win);  // the same value written back under the same name
}

}  // namespace
