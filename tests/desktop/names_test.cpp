// SPDX-License-Identifier: GPL-3.0-or-later
// Names as Linux has them: file names and profile texts in UTF-8 or in the old code page, shown
// readably and written back exactly as they came.
#include "desktop_fixture.h"

namespace {

struct TName {
    const char* kind;
    std::string bytes;  // as the file system or the profile file has it
    std::string shown;  // in UTF-8
};

const TName kNames[] = {
    {"UTF-8", "Caf\xC3\xA9.bmp", "Caf\xC3\xA9.bmp"},
    {"Windows-1252", "Caf\xE9.bmp", "Caf\xC3\xA9.bmp"},
    {"Windows-1252 quotes and euro",
     "\x93"
     "80\x80\x94.bmp",
     "\xE2\x80\x9C"
     "80\xE2\x82\xAC\xE2\x80\x9D.bmp"},
    {"bytes without a character", "\x81\x8D\x8F\x90\x9D.bmp",
     "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D.bmp"},
    {"cut UTF-8", "Caf\xC3.bmp", "Caf\xC3\x83.bmp"},
};

class DesktopNamesTest : public DesktopWindowTest {};

std::string StoredWallpaper() {
    return ReadProfileText(TIniFile("win.ini"), "Desktop", "Wallpaper", "<missing>");
}

// A picture's file name is listed, shown, picked and stored with OK byte for byte; the same
// name read from win.ini is shown and stored again unchanged.
TEST_F(DesktopNamesTest, AListedOrStoredNameIsShownReadablyAndStoredAsItCame) {
    for (const TName& name : kNames) {
        SCOPED_TRACE(name.kind);
        {
            TempWindowsDir dir;
            dir.Write(name.bytes, "x");
            dir.Write("win.ini", "[Desktop]\nWallpaper=(None)\n");
            TForm1 form;
            ui_test::ShowAndActivate(form);
            const int index = form.ComboBox2->Items().IndexOf(name.bytes);
            ASSERT_GE(index, 0);
            EXPECT_EQ(ui_test::ShownEntry(*form.ComboBox2, index), name.shown);

            ui_test::PickItem(*form.ComboBox2, index);
            EXPECT_EQ(ui_test::ShownText(*form.ComboBox2), name.shown);
            EXPECT_EQ(form.ComboBox2->Text(), name.bytes);
            ui_test::Click(*form.Button2);
            EXPECT_EQ(StoredWallpaper(), name.bytes);
        }
        {
            TempWindowsDir dir;
            dir.Write("win.ini", "[Desktop]\r\nWallpaper=" + name.bytes + "\r\n");
            TForm1 form;
            ui_test::ShowAndActivate(form);
            EXPECT_EQ(ui_test::ShownText(*form.ComboBox2), name.shown);
            ui_test::Click(*form.Button2);
            EXPECT_EQ(StoredWallpaper(), name.bytes);
        }
    }
}

// What the user types is UTF-8, whatever the list holds that looks the same; a typed name that
// then matches an entry's text only by its look is not that entry's bytes.
TEST_F(DesktopNamesTest, ATypedNameIsStoredInUtf8) {
    dir_.Write("Caf\xE9.bmp", "x");
    dir_.Write("win.ini", "[Desktop]\nWallpaper=Caf\xE9.bmp\n");
    TForm1& form = OpenDesktop();
    ui_test::SelectAllAndType(*form.ComboBox2, "Caf\xC3\xA9-2.bmp");
    EXPECT_EQ(form.ComboBox2->Text(), "Caf\xC3\xA9-2.bmp");
    ui_test::SelectAllAndType(*form.ComboBox2,
                              "\xE2\x82\xAC \xF0\x9F\x8C\x84.bmp");  // beyond Latin-1
    EXPECT_EQ(ui_test::ShownText(*form.ComboBox2), "\xE2\x82\xAC \xF0\x9F\x8C\x84.bmp");
    ui_test::Click(*form.Button2);
    EXPECT_EQ(StoredWallpaper(), "\xE2\x82\xAC \xF0\x9F\x8C\x84.bmp");
}

}  // namespace
