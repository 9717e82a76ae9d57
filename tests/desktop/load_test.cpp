// SPDX-License-Identifier: GPL-3.0-or-later
// What the Desktop window shows and applies when it is first activated.
#include <filesystem>

#include "desktop_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Adds nothing to the base fixture. Tests with one situation use dir_ and OpenDesktop; those with
// a table make a fresh directory and form for each row, because the load happens only at a
// window's first activation.
class DesktopLoadTest : public DesktopWindowTest {};

TEST_F(DesktopLoadTest, FileListsHoldTheMatchingOrdinaryFilesAndNone) {
    // The names try the limits of the match: the extension counts in either case, a leading dot
    // hides a file, and "scr" without a dot is no extension.
    for (const char* name : {"b.scr", "A.SCR", ".hidden.scr", "x.BMP", "notes.txt", "scr"}) {
        dir_.Write(name, "x");
    }
    // Directories whose names would match have to be left out too.
    std::filesystem::create_directory(dir_.Path() / "dir.scr");
    std::filesystem::create_directory(dir_.Path() / "folder.bmp");

    TForm1& form = OpenDesktop();

    EXPECT_EQ(Items(*form.ComboBox3), (Strings{"(None)", "A.SCR", "b.scr"}));
    EXPECT_EQ(Items(*form.ComboBox2), (Strings{"(None)", "x.BMP"}));
}

TEST_F(DesktopLoadTest, WithoutMatchingFilesOnlyNoneIsOffered) {
    TForm1& form = OpenDesktop();

    EXPECT_EQ(Items(*form.ComboBox3), (Strings{"(None)"}));
    EXPECT_EQ(Items(*form.ComboBox2), (Strings{"(None)"}));
    EXPECT_EQ(form.ComboBox3->Text(), "(None)");
    EXPECT_EQ(form.ComboBox2->Text(), "(None)");
}

TEST_F(DesktopLoadTest, ShowsTheStoredWallpaperAndScreenSaver) {
    // The doubled backslash is C++ escaping; the file holds one. Neither this picture nor the
    // screen saver exists in the directory, so the boxes show the stored text without asking for a
    // file.
    dir_.Write("win.ini", "[Desktop]\nWallpaper=pics\\leaves.bmp\n");
    dir_.Write("system.ini", "[boot]\nSCRNSAVE.EXE=stars.scr\n");

    TForm1& form = OpenDesktop();

    EXPECT_EQ(form.ComboBox2->Text(), "pics\\leaves.bmp");
    EXPECT_EQ(form.ComboBox3->Text(), "stars.scr");
}

// Zig and alpha share a value, with Zig first in the file but alpha first in the sorted list.
// Blank and Lower differ in the case of their values only, and Empty has no value at all.
const char* const kCatalogue =
    "[Patterns]\n"
    "Zig=1 2 3 4 5 6 7 8\n"
    "alpha=1 2 3 4 5 6 7 8\n"
    "Blank=(None)\n"
    "Empty=\n"
    "Lower=(none)\n";

TEST_F(DesktopLoadTest, PatternListHoldsEveryKeyNameOnce) {
    dir_.Write("control.ini", kCatalogue);

    TForm1& form = OpenDesktop();
    // Sorted without regard to case, as a plain byte order would put "alpha" last. There is no
    // "(None)" because the list takes key names only, and no line here has that name.
    const Strings names{"alpha", "Blank", "Empty", "Lower", "Zig"};
    EXPECT_EQ(Items(*form.ComboBox1), names);

    // Coming back to the window does not load it again.
    ui_test::ActivateAgain(form);
    EXPECT_EQ(Items(*form.ComboBox1), names);
}

TEST_F(DesktopLoadTest, ShownPatternIsTheNameOfTheStoredValue) {
    struct Case {
        const char* what;
        const char* catalogue;
        const char* winIni;
        const char* shown;
    };
    // Values are compared as text. The second row has two spaces before the 8, which is enough to
    // match no line, though the numbers are the same.
    const Case cases[] = {
        {"two lines hold the value: the one sorting first names it", kCatalogue,
         "[Desktop]\nPattern=1 2 3 4 5 6 7 8\n", "alpha"},
        {"a value no line holds is shown as it stands", kCatalogue,
         "[Desktop]\nPattern=1 2 3 4 5 6 7  8\n", "1 2 3 4 5 6 7  8"},
        {"no stored pattern: the line whose value is (None)", kCatalogue, "", "Blank"},
        {"no stored pattern and no such line", "[Patterns]\nZig=1 2 3 4 5 6 7 8\n", "", "(None)"},
        {"(none) is left alone", kCatalogue, "[Desktop]\nPattern=(none)\n", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWindowsDir dir;
        dir.Write("control.ini", c.catalogue);
        dir.Write("win.ini", c.winIni);
        TForm1 form;
        ui_test::ShowAndActivate(form);
        EXPECT_EQ(form.ComboBox1->Text(), c.shown);
    }
}

TEST_F(DesktopLoadTest, BlinkRateSetsTheBarAndIsWrittenBack) {
    struct Case {
        const char* stored;  // the [windows] line, or empty for none
        int position;
        const char* afterwards;
    };
    // The position is 200 minus the rate, held within -1000 to 0, and the rate for that position
    // is written back in decimal. 0x212 is 530 and gives -330; 1500 would give -1300, stops at
    // -1000 and comes back as 1200. Without a line the bar ends at 0, which is 200.
    const Case cases[] = {
        {"CursorBlinkRate=0x212", -330, "530"},
        {"", 0, "200"},
        {"CursorBlinkRate=1500", -1000, "1200"},
        // 201 is the bar's own first position: nothing changes, nothing is written.
        {"CursorBlinkRate=0xC9", -1, "0xC9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TempWindowsDir dir;
        dir.Write("win.ini", std::string("[windows]\n") + c.stored + "\n");
        TForm1 form;
        ui_test::ShowAndActivate(form);
        EXPECT_EQ(form.ScrollBar1->Position(), c.position);
        EXPECT_EQ(ReadProfileText(TIniFile("win.ini"), "windows", "CursorBlinkRate", "<missing>"),
                  c.afterwards);
    }
}

TEST_F(DesktopLoadTest, TileIsCheckedForAnyStoredValueOfOneOrMore) {
    struct Case {
        const char* stored;
        bool tiled;
    };
    // The value is read as a number and counts as tiled from 1 upwards, so 2 is accepted, while -1
    // and a text without digits are not.
    const Case cases[] = {
        {"TileWallPaper=2", true},    {"TileWallPaper=1", true},
        {"TileWallPaper=0", false},   {"", false},
        {"TileWallPaper=abc", false}, {"TileWallPaper=-1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TempWindowsDir dir;
        dir.Write("win.ini", std::string("[Desktop]\n") + c.stored + "\n");
        TForm1 form;
        ui_test::ShowAndActivate(form);
        EXPECT_EQ(form.RadioButton1->Checked(), c.tiled);
        // The two radio buttons have to be opposites in each case; checking only the first would
        // not notice that neither was set.
        EXPECT_EQ(form.RadioButton2->Checked(), !c.tiled);
    }
}

TEST_F(DesktopLoadTest, IconSpacingDefaultsTo75AndIsAppliedWithoutStoring) {
    // A live value other than the default, so that 75 afterwards proves the load applied it.
    SetLiveParameter(SPI_ICONHORIZONTALSPACING, 64);
    // 201 is the rate at which the load does not write the blink rate, so the comparison of the
    // whole file below can hold.
    dir_.Write("win.ini", "[windows]\nCursorBlinkRate=201\n");

    TForm1& form = OpenDesktop();

    EXPECT_EQ(form.SpinEdit4->Value(), 75);
    EXPECT_EQ(LiveParameter(SPI_ICONHORIZONTALSPACING), 75);
    EXPECT_EQ(dir_.Read("win.ini"), "[windows]\nCursorBlinkRate=201\n");
}

TEST_F(DesktopLoadTest, SystemParametersAreShownAndWhatTheControlsShowIsApplied) {
    struct Case {
        int timeout, border;           // live before the window opens
        int delayShown, timeoutAfter;  // minutes shown, seconds in force afterwards
        int borderShown, borderAfter;
    };
    // 90 seconds show as 1 whole minute, and that minute is applied as 60 seconds. 7200 seconds
    // are 120 minutes, cut to 99 and applied as 5940. 59 seconds show as 0, which the field
    // already held, so no change is raised and 59 stays in force.
    const Case cases[] = {
        {90, 60, 1, 60, 50, 50},    // whole minutes; the border bound applied
        {7200, 7, 99, 5940, 7, 7},  // the delay bound applied
        {59, 0, 0, 59, 0, 0},       // nothing changes on screen, so nothing is applied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.timeout << " s, border " << c.border);
        TempWindowsDir dir;
        const std::string winIni = "[windows]\nCursorBlinkRate=201\n";
        dir.Write("win.ini", winIni);
        // The live values have to be set before the form is shown, as the load takes them over
        // into the controls.
        SetLiveParameter(SPI_SETSCREENSAVETIMEOUT, c.timeout);
        SetLiveParameter(SPI_SETBORDER, c.border);
        SetLiveParameter(SPI_SETGRIDGRANULARITY, 3);
        SetLiveParameter(SPI_SETICONTITLEWRAP, 1);
        SetLiveParameter(SPI_SETFASTTASKSWITCH, 1);

        TForm1 form;
        ui_test::ShowAndActivate(form);

        EXPECT_EQ(form.SpinEdit1->Value(), c.delayShown);
        EXPECT_EQ(form.SpinEdit3->Value(), c.borderShown);
        EXPECT_EQ(form.SpinEdit2->Value(), 3);
        EXPECT_TRUE(form.CheckBox2->Checked());
        EXPECT_TRUE(form.CheckBox1->Checked());
        EXPECT_EQ(LiveParameter(SPI_GETSCREENSAVETIMEOUT), c.timeoutAfter);
        EXPECT_EQ(LiveParameter(SPI_GETBORDER), c.borderAfter);
        EXPECT_EQ(LiveParameter(SPI_GETGRIDGRANULARITY), 3);
        // Applied, not stored.
        EXPECT_EQ(dir.Read("win.ini"), winIni);
    }
}

TEST_F(DesktopLoadTest, ClearedParametersLeaveTheBoxesUnchecked) {
    // Both parameters are cleared explicitly, so the result does not rest on what was in force
    // before the test.
    SetLiveParameter(SPI_SETICONTITLEWRAP, 0);
    SetLiveParameter(SPI_SETFASTTASKSWITCH, 0);

    TForm1& form = OpenDesktop();

    EXPECT_FALSE(form.CheckBox2->Checked());
    EXPECT_FALSE(form.CheckBox1->Checked());
}

TEST_F(DesktopLoadTest, TestAndSetupAreEnabledForAnExistingOrdinaryFileOnly) {
    struct Case {
        const char* saver;  // [boot] SCRNSAVE.EXE, or empty for none
        bool enabled;
    };
    // A path into a subdirectory is accepted as well as a plain name. The rows that disable the
    // buttons are a file that does not exist, a hidden file, a directory, the "(None)" marker and
    // no entry at all.
    const Case cases[] = {
        {"saver.scr", true}, {"sub/deep.scr", true}, {"gone.scr", false}, {".hidden.scr", false},
        {"dir.scr", false},  {"(None)", false},      {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saver);
        TempWindowsDir dir;
        // "(None)" names an existing file here too: the marker still disables the buttons.
        for (const char* name : {"saver.scr", ".hidden.scr", "(None)"}) {
            dir.Write(name, "x");
        }
        std::filesystem::create_directory(dir.Path() / "dir.scr");
        std::filesystem::create_directory(dir.Path() / "sub");
        dir.Write("sub/deep.scr", "x");
        // An empty name means that system.ini is not written at all, not that it holds an empty
        // entry.
        if (*c.saver != '\0') {
            dir.Write("system.ini", std::string("[boot]\nSCRNSAVE.EXE=") + c.saver + "\n");
        }
        TForm1 form;
        ui_test::ShowAndActivate(form);
        EXPECT_EQ(form.Button5->Enabled(), c.enabled);
        EXPECT_EQ(form.Button6->Enabled(), c.enabled);
    }
}

TEST_F(DesktopLoadTest, TypingAScreenSaverNameUpdatesTestAndSetup) {
    dir_.Write("saver.scr", "x");
    TForm1& form = OpenDesktop();
    // No screen saver is stored, so the buttons start disabled and the later checks see a real
    // change.
    ASSERT_FALSE(form.Button5->Enabled());

    ui_test::SelectAllAndType(*form.ComboBox3, "saver.scr");
    EXPECT_TRUE(form.Button5->Enabled());
    EXPECT_TRUE(form.Button6->Enabled());

    // The character is added to the text already there, making "saver.scrx", which names no file.
    ui_test::Type(*form.ComboBox3, "x");
    EXPECT_FALSE(form.Button5->Enabled());
    EXPECT_FALSE(form.Button6->Enabled());

    // Picking from the list has to update the buttons just as typing does.
    ui_test::PickItem(*form.ComboBox3, form.ComboBox3->Items().IndexOf("saver.scr"));
    EXPECT_TRUE(form.Button5->Enabled());
    EXPECT_TRUE(form.Button6->Enabled());
}

TEST_F(DesktopLoadTest, FailedBlinkRateWriteEndsTheLoadAndIsReported) {
    // A rate beyond the bar's range is written back as the bar's own, so the write changes the
    // file (a write of the value the file already holds has nothing to write, and cannot fail).
    const std::string winIni =
        "[windows]\nCursorBlinkRate=2000\n[Desktop]\nTileWallPaper=1\nIconSpacing=40\n";
    dir_.Write("win.ini", winIni);
    // Tile, icon spacing, title wrap and border all get values other than the controls' first
    // state, so the unchecked boxes and zeros at the end show that the load stopped before
    // reaching them.
    SetLiveParameter(SPI_SETICONTITLEWRAP, 1);
    SetLiveParameter(SPI_SETBORDER, 5);

    // The form is made here and not by OpenDesktop, so that its first activation, and with it the
    // load, falls within the limit below.
    form_ = std::make_unique<TForm1>();
    {
        // Lasts only for the activation; the block ends before the results are checked.
        FileSizeLimit noFileMayGrow(0);
        ui_test::ShowAndActivate(*form_);
    }

    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Kind, TMessageKind::Error);
    EXPECT_EQ(messages_[0].Text, "Unable to write to win.ini.");
    EXPECT_EQ(messages_[0].Caption, Application->Title());
    EXPECT_TRUE(form_->Visible());
    // The failed write must leave the old text whole, not cut short or empty.
    EXPECT_EQ(dir_.Read("win.ini"), winIni);
    // The steps after the failed write did not run: the controls keep their first state.
    EXPECT_FALSE(form_->RadioButton1->Checked());
    EXPECT_EQ(form_->SpinEdit4->Value(), 0);
    EXPECT_FALSE(form_->CheckBox2->Checked());
    EXPECT_EQ(form_->SpinEdit3->Value(), 0);
}

}  // namespace
