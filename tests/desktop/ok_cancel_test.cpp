// SPDX-License-Identifier: GPL-3.0-or-later
// OK stores the window's settings; Cancel and the frame only close it. Either ends the program.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "desktop_fixture.h"
#include "system/display/display.h"
#include "system/settings_choice.h"

namespace {

// The value behind Weave is what the pattern tests expect to find in win.ini, so changing it here
// means changing those expectations too.
const char* const kCatalogue = "[Patterns]\n(None)=(None)\nWeave=170 85 170 85 170 85 170 85\n";

class DesktopOkCancelTest : public DesktopWindowTest {
  protected:
    // Puts the live parameters at a known zero before a window is opened. A non-zero value read
    // later must then come from the test's own input, and a single click on a check box must give
    // 1.
    void ZeroLiveParameters() {
        for (auto action :
             {SPI_SETSCREENSAVETIMEOUT, SPI_SETBORDER, SPI_SETGRIDGRANULARITY, SPI_SETICONTITLEWRAP,
              SPI_SETFASTTASKSWITCH, SPI_ICONHORIZONTALSPACING}) {
            SetLiveParameter(action, 0);
        }
    }
};

// A query made by a program started afresh, which knows only the session store.
int LiveParameterInNewProcess(std::uint16_t action) {
    // The child makes the query and sends the value back as two raw bytes through a pipe. The
    // parent waits for those bytes and then for the child's end, so the call returns with no
    // process left behind.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "no pipe";
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const std::int16_t value = static_cast<std::int16_t>(LiveParameter(action));
        const bool written = write(pipeEnds[1], &value, sizeof value) == sizeof value;
        // _exit skips the exit handlers and buffered output copied from the test process, which
        // would otherwise run or be printed a second time.
        _exit(written ? 0 : 1);
    }
    // The parent has to drop its own copy of the write end. While it stayed open, a child that
    // ended without writing would leave the read below blocked for ever instead of at end of file.
    close(pipeEnds[1]);
    std::int16_t value = -1;
    const bool read_ok = read(pipeEnds[0], &value, sizeof value) == sizeof value;
    close(pipeEnds[0]);
    int status = 0;
    // Reaps the child. A write that failed there shows up as a short read here, so read_ok is what
    // reports it.
    waitpid(child, &status, 0);
    EXPECT_TRUE(read_ok);
    return value;
}

TEST_F(DesktopOkCancelTest, OkStoresEverySettingAndSetsTheWallpaper) {
    dir_.Write("leaves.bmp", "x");
    dir_.Write("saver.scr", "x");
    dir_.Write("control.ini", kCatalogue);
    dir_.Write("win.ini",
               "[Desktop]\nPattern=(None)\nWallpaper=(None)\nTileWallPaper=0\n"
               "[windows]\nCursorBlinkRate=530\n");
    // Kept in a variable because the last check compares the whole file with it byte for byte.
    const std::string systemIni = "[boot]\nSCRNSAVE.EXE=saver.scr\n";
    dir_.Write("system.ini", systemIni);
    ZeroLiveParameters();
    TForm1& form = OpenDesktop();

    ChangeEverySetting(form);
    ui_test::Click(*form.Button2);

    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(form.Visible());
    // What is stored is the row of numbers that control.ini gives for the pattern, not the name
    // shown in the box.
    EXPECT_EQ(WinIniValue("Desktop", "Pattern"), "170 85 170 85 170 85 170 85");
    EXPECT_EQ(WinIniValue("Desktop", "TileWallPaper"), "1");
    EXPECT_EQ(WinIniValue("Desktop", "Wallpaper"), "leaves.bmp");
    EXPECT_EQ(WinIniValue("Windows", "BorderWidth"), "4");
    EXPECT_EQ(WinIniValue("windows", "CursorBlinkRate"), "530");
    // Stored by the system-parameter service.
    EXPECT_EQ(WinIniValue("windows", "ScreenSaveTimeOut"), "180");
    EXPECT_EQ(WinIniValue("windows", "CoolSwitch"), "1");
    EXPECT_EQ(WinIniValue("Desktop", "IconSpacing"), "70");
    EXPECT_EQ(WinIniValue("Desktop", "GridGranularity"), "8");
    EXPECT_EQ(WinIniValue("Desktop", "IconTitleWrap"), "1");
    // The wallpaper was set from what win.ini held by then.
    EXPECT_EQ(PaintedDesktop().WallpaperName, "leaves.bmp");
    EXPECT_TRUE(PaintedDesktop().Tiled);
    // The screen-saver choice, left as it was, writes nothing.
    EXPECT_EQ(dir_.Read("system.ini"), systemIni);
}

// OK looks the box's text up in control.ini when it is pressed. A listed name, in whatever letter
// case, stores its numbers. Text that is no listed name leaves the stored value alone, and a name
// that was listed at load but has no entry any more stores (None).
TEST_F(DesktopOkCancelTest, OkWritesThePatternOfAListedNameOnly) {
    struct Case {
        const char* what;
        const char* winIni;
        const char* typed;  // nullptr: the text the load showed
        bool catalogueGoneBeforeOk;
        const char* stored;
    };
    const Case cases[] = {
        {"a listed name in other letter case", "[Desktop]\nPattern=(None)\n", "wEAVE", false,
         "170 85 170 85 170 85 170 85"},
        {"(None)", "[Desktop]\n", nullptr, false, "(None)"},
        {"a raw value shown by the load", "[Desktop]\nPattern=1 2 3 4 5 6 7 8\n", nullptr, false,
         "1 2 3 4 5 6 7 8"},
        {"a typed text that is no name", "[Desktop]\nPattern=1 2 3 4 5 6 7 8\n", "Nothing", false,
         "1 2 3 4 5 6 7 8"},
        {"a listed name since taken out of control.ini", "[Desktop]\nPattern=1 2 3 4 5 6 7 8\n",
         "Weave", true, "(None)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own directory and window, so nothing stored by one case can satisfy
        // the next. The directory is declared first and therefore outlives the form.
        TempWindowsDir dir;
        dir.Write("control.ini", kCatalogue);
        dir.Write("win.ini", c.winIni);
        TForm1 form;
        ui_test::ShowAndActivate(form);
        if (c.typed != nullptr) {
            ui_test::SelectAllAndType(*form.ComboBox1, c.typed);
        }
        if (c.catalogueGoneBeforeOk) {
            // Rewritten after the window has loaded, so the typed Weave was a listed name at load
            // but has no value at OK. The expected result is (None), not the 1 2 3 4 5 6 7 8
            // stored before.
            dir.Write("control.ini", "[Patterns]\n(None)=(None)\n");
        }
        ui_test::Click(*form.Button2);
        // The default differs from every expected value, so a key that was never written cannot
        // pass as (None).
        EXPECT_EQ(ReadProfileText(TIniFile("win.ini"), "Desktop", "Pattern", "<missing>"),
                  c.stored);
    }
}

// The stored value follows the selected button, not the text that was loaded: a loaded 2 without a
// click comes back as 1.
TEST_F(DesktopOkCancelTest, OkWritesTileAsOneAndCenterAsZero) {
    struct Case {
        const char* loaded;
        // A pointer to member, because the table is built before any form exists. Each case
        // applies it to its own form with form.*c.clicked, which gives the button's pointer.
        TRadioButton* TForm1::*clicked;  // nullptr: no click
        const char* stored;
    };
    const Case cases[] = {
        {"0", &TForm1::RadioButton1, "1"},
        {"1", &TForm1::RadioButton2, "0"},
        {"2", nullptr, "1"},
        {"0", nullptr, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        TempWindowsDir dir;
        dir.Write("win.ini", std::string("[Desktop]\nTileWallPaper=") + c.loaded + "\n");
        TForm1 form;
        ui_test::ShowAndActivate(form);
        if (c.clicked != nullptr) {
            ui_test::Click(*(form.*c.clicked));
        }
        ui_test::Click(*form.Button2);
        EXPECT_EQ(ReadProfileText(TIniFile("win.ini"), "Desktop", "TileWallPaper", ""), c.stored);
    }
}

// Directory, drive, letter case and a name with no file behind it must all reach win.ini and the
// painted desktop as entered. Only leaves.bmp exists in the directory, so mine.bmp shows that OK
// does not ask for an existing file.
TEST_F(DesktopOkCancelTest, OkWritesTheWallpaperTextUnchanged) {
    struct Case {
        const char* picked;  // an entry of the list, or nullptr
        const char* typed;
    };
    const Case cases[] = {
        {"(None)", nullptr},
        {"leaves.bmp", nullptr},
        {nullptr, "mine.bmp"},
        {nullptr, "pics/leaves.bmp"},
        {nullptr, "C:\\WINDOWS\\LEAVES.BMP"},
        {nullptr, "c:leaves.bmp"},
    };
    for (const Case& c : cases) {
        const std::string expected = c.picked != nullptr ? c.picked : c.typed;
        SCOPED_TRACE(expected);
        TempWindowsDir dir;
        dir.Write("leaves.bmp", "x");
        // The old value equals none of the expected ones, so a skipped write fails the check.
        dir.Write("win.ini", "[Desktop]\nWallpaper=old.bmp\n");
        TForm1 form;
        ui_test::ShowAndActivate(form);
        if (c.picked != nullptr) {
            ui_test::PickItem(*form.ComboBox2, form.ComboBox2->Items().IndexOf(c.picked));
        } else {
            ui_test::SelectAllAndType(*form.ComboBox2, c.typed);
        }
        ui_test::Click(*form.Button2);
        EXPECT_EQ(ReadProfileText(TIniFile("win.ini"), "Desktop", "Wallpaper", ""), expected);
        EXPECT_EQ(PaintedDesktop().WallpaperName, expected);
    }
}

// Writes that would make win.ini larger fail; a value replaced by one of the same length does not.
TEST_F(DesktopOkCancelTest, FailedWriteStopsOkAndKeepsTheWindowOpen) {
    std::string filler = "[Filler]\n";
    for (int i = 0; i < 40; ++i) {
        filler += "Line" + std::to_string(i) + "=" + std::string(60, 'x') + "\n";
    }
    // Its size later becomes the file size limit, so the lengths of the values in it decide which
    // writes fail.
    const std::string winIni =
        "[Desktop]\nPattern=1 1 1 1 1 1 1 1\nTileWallPaper=0\nWallpaper=(None)\n"
        "[windows]\nCursorBlinkRate=201\nBorderWidth=3\n" +
        filler;
    struct Case {
        const char* what;
        const char* chosenPattern;
        const char* patternAfter;
        const char* tileAfter;
    };
    // Long has 27 characters against the 15 stored, so the file would grow by 12 bytes and the
    // write is refused. Dots has 15, and tiling changes one digit for another, so both fit. After
    // them leaves.bmp needs 10 characters where (None) has 6, and that write fails.
    const Case cases[] = {
        // The pattern's value is longer than the stored one: the first write fails.
        {"first write fails", "Long", "1 1 1 1 1 1 1 1", "0"},
        // Same length: pattern and tiling are written, the longer wallpaper name fails.
        {"wallpaper write fails", "Dots", "0 0 0 0 0 0 0 0", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempWindowsDir dir;
        dir.Write("control.ini",
                  "[Patterns]\nLong=170 85 170 85 170 85 170 85\nDots=0 0 0 0 0 0 0 0\n");
        dir.Write("win.ini", winIni);
        dir.Write("leaves.bmp", "x");
        // The message list belongs to the fixture and would otherwise still hold the previous
        // case's error, breaking the count of one below.
        messages_.clear();
        TForm1 form;
        ui_test::ShowAndActivate(form);
        ui_test::SelectAllAndType(*form.ComboBox1, c.chosenPattern);
        ui_test::Click(*form.RadioButton1);
        ui_test::SelectAllAndType(*form.ComboBox2, "leaves.bmp");
        ui_test::SelectAllAndType(*form.SpinEdit3, "4");
        // Another program sets the border meanwhile; an OK that went on would set it back to 4.
        SetLiveParameter(SPI_SETBORDER, 9);
        {
            // Limited to this block so that only the work done by OK runs under it, not the
            // preparation before or the checks after.
            FileSizeLimit limit(winIni.size());
            ui_test::Click(*form.Button2);
        }

        // Must be an ASSERT, because the next lines index the first message.
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].Kind, TMessageKind::Error);
        EXPECT_EQ(messages_[0].Text, "Unable to write to win.ini.");
        EXPECT_TRUE(form.Visible());
        const TIniFile stored("win.ini");
        EXPECT_EQ(ReadProfileText(stored, "Desktop", "Pattern", ""), c.patternAfter);
        EXPECT_EQ(ReadProfileText(stored, "Desktop", "TileWallPaper", ""), c.tileAfter);
        EXPECT_EQ(ReadProfileText(stored, "Desktop", "Wallpaper", ""), "(None)");
        // Going from 3 to 4 keeps the length, so this write would have succeeded under the limit.
        // The old value therefore shows that OK stopped at the failure and did not go on to later
        // settings.
        EXPECT_EQ(ReadProfileText(stored, "windows", "BorderWidth", ""), "3");
        EXPECT_EQ(LiveParameter(SPI_GETBORDER), 9);
        // The refused write must leave the file at its full length, neither cut short nor partly
        // extended.
        EXPECT_EQ(dir.Read("win.ini").size(), winIni.size());
    }
}

// Spin boxes and check boxes act on the live parameters while the window is open, and Cancel does
// not take that back. Pattern and tiling are changed as well, but they reach win.ini only through
// OK, so no trace of them may appear.
TEST_F(DesktopOkCancelTest, CancelStoresNothingAndLeavesLiveChangesInForce) {
    dir_.Write("control.ini", kCatalogue);
    dir_.Write("win.ini", "[windows]\nCursorBlinkRate=530\n[Desktop]\nIconSpacing=0\n");
    ZeroLiveParameters();
    TForm1& form = OpenDesktop();

    ui_test::SelectAllAndType(*form.ComboBox1, "Weave");
    ui_test::Click(*form.RadioButton1);
    ui_test::SelectAllAndType(*form.SpinEdit1, "2");
    ui_test::SelectAllAndType(*form.SpinEdit3, "7");
    ui_test::SelectAllAndType(*form.SpinEdit2, "6");
    ui_test::SelectAllAndType(*form.SpinEdit4, "90");
    ui_test::Click(*form.CheckBox1);
    ui_test::Click(*form.CheckBox2);
    // One step of the bar takes the blink rate from 530 to 550 and writes it at once, before
    // Cancel is pressed.
    ui_test::ClickArrow(*form.ScrollBar1, false);
    ui_test::Click(*form.Button3);

    EXPECT_FALSE(form.Visible());
    // Only the blink rate, written when the bar moved, has changed in win.ini.
    EXPECT_EQ(dir_.Read("win.ini"), "[windows]\nCursorBlinkRate=550\n[Desktop]\nIconSpacing=0\n");
    // The box takes minutes and the parameter holds seconds, so the 2 typed above reads back as
    // 120. Asking from another process shows that the value does not live only in this one.
    EXPECT_EQ(LiveParameterInNewProcess(SPI_GETSCREENSAVETIMEOUT), 120);
    EXPECT_EQ(LiveParameterInNewProcess(SPI_GETBORDER), 7);
    EXPECT_EQ(LiveParameterInNewProcess(SPI_GETGRIDGRANULARITY), 6);
    EXPECT_EQ(LiveParameterInNewProcess(SPI_ICONHORIZONTALSPACING), 90);
    EXPECT_EQ(LiveParameterInNewProcess(SPI_GETFASTTASKSWITCH), 1);
    EXPECT_EQ(LiveParameterInNewProcess(SPI_GETICONTITLEWRAP), 1);
}

// A first start's defaults become the user's choice at an OK whose writes all succeeded, and not
// at Cancel.
TEST_F(DesktopOkCancelTest, OnlyACompletedOkMakesFirstStartDefaultsTheUsersChoice) {
    const std::string winIni = "[Desktop]\nPattern=(None)\nWallpaper=(None)\nTileWallPaper=0\n";
    dir_.Write("control.ini", kCatalogue);
    dir_.Write("win.ini", winIni);
    // With this empty file in place the settings count as not yet chosen, which is the state both
    // Cancel and the failed OK below must preserve.
    dir_.Write(".defaults-not-chosen", "");
    ui_test::Click(*OpenDesktop().Button3);
    EXPECT_FALSE(SettingsChosen());

    TForm1& failing = OpenDesktop();
    ui_test::SelectAllAndType(*failing.ComboBox1, "Weave");
    {
        // Weave's 27 characters in place of the 6 of (None) would enlarge the file, so the first
        // write of this OK is refused.
        FileSizeLimit limit(winIni.size());
        ui_test::Click(*failing.Button2);
    }
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(failing.Visible());
    EXPECT_FALSE(SettingsChosen());

    // The same window is used again with the limit gone. Weave is still in its box, so pressing OK
    // once more is enough to complete the save.
    ui_test::Click(*failing.Button2);
    EXPECT_FALSE(failing.Visible());
    EXPECT_TRUE(SettingsChosen());
}

TEST_F(DesktopOkCancelTest, ClosingTheWindowInAnyWayEndsTheProgram) {
    struct Case {
        const char* how;
        std::function<void(TForm1&)> close;
        bool stores;
    };
    const Case cases[] = {
        {"OK", [](TForm1& form) { ui_test::Click(*form.Button2); }, true},
        {"Cancel", [](TForm1& form) { ui_test::Click(*form.Button3); }, false},
        {"the frame", [](TForm1& form) { ui_test::CloseByFrame(form); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TempWindowsDir dir;
        // Has no pattern, wallpaper or tiling key, so even an OK with nothing changed alters the
        // file by adding them.
        const std::string winIni = "[windows]\nCursorBlinkRate=201\n[Desktop]\nIconSpacing=0\n";
        dir.Write("win.ini", winIni);
        ZeroLiveParameters();
        {
            // The inner block destroys the form before win.ini is compared, so writes made during
            // destruction would be noticed too.
            TForm1 form;
            ASSERT_EQ(Application->MainForm(), &form);
            ui_test::ShowAndActivate(form);
            // Guards the check after the close: a flag still set from the previous case would make
            // it pass without the close having done anything.
            ASSERT_FALSE(Application->Terminated());
            c.close(form);
            EXPECT_FALSE(form.Visible());
            EXPECT_TRUE(Application->Terminated());
            // The close handler has released the window's profile objects and lists.
            EXPECT_EQ(form.WinIni, nullptr);
            EXPECT_EQ(form.PatternNameValues, nullptr);
        }
        EXPECT_EQ(dir.Read("win.ini") != winIni, c.stores);
    }
}

}  // namespace
