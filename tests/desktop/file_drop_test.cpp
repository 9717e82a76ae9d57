// SPDX-License-Identifier: GPL-3.0-or-later
// A picture dropped on the File box from a file manager: its whole path is the text, as typed.
#include "desktop_fixture.h"

namespace {

// Starts each test from a win.ini without a wallpaper, so a path found in the box or in the file
// afterwards can only have come from the drop.
class DesktopFileDropTest : public DesktopWindowTest {
  protected:
    // The base set-up runs first, as dir_ is used right after it.
    void SetUp() override {
        DesktopWindowTest::SetUp();
        dir_.Write("win.ini", "[Desktop]\nWallpaper=(None)\nTileWallPaper=0\n");
    }
};

TEST_F(DesktopFileDropTest, OneLocalFileIsTakenAndOkStoresItsPath) {
    TForm1& form = OpenDesktop();
    ASSERT_TRUE(
        ui_test::DropAddresses(*form.ComboBox2, {"file:///home/me/Pictures/sea%20view.png"}));
    EXPECT_EQ(form.ComboBox2->Text(), "/home/me/Pictures/sea view.png");
    ui_test::Click(*form.Button2);
    EXPECT_EQ(WinIniValue("Desktop", "Wallpaper"), "/home/me/Pictures/sea view.png");
}

TEST_F(DesktopFileDropTest, OtherDropsLeaveTheBoxesAsTheyWere) {
    struct Case {
        const char* what;
        // A pointer to member lets the table name a box before a window exists; each round then
        // applies it to the form it has just opened.
        TComboBox* TForm1::*box;
        std::vector<std::string> addresses;
    };
    // Each case breaks one condition: a single file, a local address, a name that fits on one line
    // ("%0A" decodes to a line feed), and the File box as the target.
    const Case cases[] = {
        {"two files", &TForm1::ComboBox2, {"file:///a/one.bmp", "file:///a/two.bmp"}},
        {"a web address", &TForm1::ComboBox2, {"https://example.org/one.bmp"}},
        {"a line break in the name", &TForm1::ComboBox2, {"file:///a/one%0A.bmp"}},
        {"a file on the pattern box", &TForm1::ComboBox1, {"file:///a/one.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm1& form = OpenDesktop();
        TComboBox& box = *(form.*c.box);
        const std::string before = box.Text();
        // The drop has to be refused as well as leave no trace, so the return value and the text
        // are checked separately.
        EXPECT_FALSE(ui_test::DropAddresses(box, c.addresses));
        EXPECT_EQ(box.Text(), before);
    }
}

}  // namespace
