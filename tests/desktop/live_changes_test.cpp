// SPDX-License-Identifier: GPL-3.0-or-later
// Changes made in the Desktop window take effect at once, without being stored.
#include "desktop_fixture.h"
#include "system/display/display.h"

namespace {

// Nothing changes on screen during these loads, so the load itself applies and writes nothing.
const char* const kQuietWinIni = "[windows]\nCursorBlinkRate=201\n[Desktop]\nIconSpacing=0\n";

// Every test here but those on the blink rate starts from a quiet load, works one control and
// reads the live parameter back. Comparing win.ini with its first text then shows that the change
// was applied without being stored.
class DesktopLiveChangeTest : public DesktopWindowTest {
  protected:
    // Clears the live values before opening, so the numeric fields start at 0 and the check boxes
    // unchecked. A blink rate of 201 matches the bar's first position, which keeps the load from
    // writing it back.
    TForm1& OpenQuietDesktop() {
        dir_.Write("win.ini", kQuietWinIni);
        // SPI_ICONHORIZONTALSPACING has no separate query code: the same action sets the value
        // here and reads it in the tests.
        for (auto action :
             {SPI_SETSCREENSAVETIMEOUT, SPI_SETBORDER, SPI_SETGRIDGRANULARITY, SPI_SETICONTITLEWRAP,
              SPI_SETFASTTASKSWITCH, SPI_ICONHORIZONTALSPACING}) {
            SetLiveParameter(action, 0);
        }
        return OpenDesktop();
    }
    // Compares the whole text, so a rewrite that kept the values but changed the layout would show
    // up too.
    void ExpectNothingStored() { EXPECT_EQ(dir_.Read("win.ini"), kQuietWinIni); }
};

TEST_F(DesktopLiveChangeTest, CheckBoxesSwitchTheirParameter) {
    TForm1& form = OpenQuietDesktop();
    struct Case {
        TCheckBox* box;
        std::uint16_t query;
    };
    // The table holds pointers to controls of the open form, so it can be filled only after the
    // window exists.
    const Case cases[] = {{form.CheckBox1, SPI_GETFASTTASKSWITCH},
                          {form.CheckBox2, SPI_GETICONTITLEWRAP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box->Name());
        ui_test::Click(*c.box);
        EXPECT_EQ(LiveParameter(c.query), 1);
        // The second click shows that clearing the box is passed on as 0, not merely that checking
        // it sets 1.
        ui_test::Click(*c.box);
        EXPECT_EQ(LiveParameter(c.query), 0);
    }
    ExpectNothingStored();
}

TEST_F(DesktopLiveChangeTest, TypedSpinEditValuesAreApplied) {
    TForm1& form = OpenQuietDesktop();
    struct Case {
        TSpinEdit* spin;
        const char* typed;
        std::uint16_t query;
        int applied;
    };
    // The order matters for the last two rows. 65541 is 65536 + 5, so it leaves 5 in force, and
    // only then does the 0 read from "-" show that a value was really applied.
    const Case cases[] = {
        {form.SpinEdit1, "5", SPI_GETSCREENSAVETIMEOUT, 300},  // minutes to seconds
        {form.SpinEdit3, "7", SPI_GETBORDER, 7},
        {form.SpinEdit4, "40", SPI_ICONHORIZONTALSPACING, 40},
        {form.SpinEdit2, "65541", SPI_GETGRIDGRANULARITY, 5},  // only the low 16 bits
        {form.SpinEdit2, "-", SPI_GETGRIDGRANULARITY, 0},      // no integer reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spin->Name() << " typed " << c.typed);
        ui_test::SelectAllAndType(*c.spin, c.typed);
        EXPECT_EQ(LiveParameter(c.query), c.applied);
    }
    ExpectNothingStored();
}

TEST_F(DesktopLiveChangeTest, DelayIsUnboundedWhileTypingAndBoundedWhenFocusLeaves) {
    TForm1& form = OpenQuietDesktop();

    ui_test::SelectAllAndType(*form.SpinEdit1, "1200");
    // 1200 × 60 = 72000 seconds, of which the low 16 bits are passed.
    EXPECT_EQ(LiveParameter(SPI_GETSCREENSAVETIMEOUT), 6464);

    // Leaving the field brings 1200 down to its upper bound of 99, and the corrected value is
    // applied again: 99 × 60 = 5940 seconds.
    ui_test::FocusAway(*form.SpinEdit1);
    EXPECT_EQ(form.SpinEdit1->Text(), "99");
    EXPECT_EQ(LiveParameter(SPI_GETSCREENSAVETIMEOUT), 5940);
    ExpectNothingStored();
}

TEST_F(DesktopLiveChangeTest, SpinButtonsStepAndKeepTheBound) {
    TForm1& form = OpenQuietDesktop();

    // The quiet load left the field at 0, so one step up gives 1.
    ui_test::ClickSpinButton(*form.SpinEdit4, true);
    EXPECT_EQ(LiveParameter(SPI_ICONHORIZONTALSPACING), 1);

    ui_test::SelectAllAndType(*form.SpinEdit3, "50");
    // 50 is the upper bound of this field, so the step up changes nothing and the step down goes
    // to 49.
    ui_test::ClickSpinButton(*form.SpinEdit3, true);
    EXPECT_EQ(form.SpinEdit3->Value(), 50);
    ui_test::ClickSpinButton(*form.SpinEdit3, false);
    EXPECT_EQ(LiveParameter(SPI_GETBORDER), 49);
    ExpectNothingStored();
}

// The bar's position is 200 minus the blink rate, so that a faster blink lies further right: 530
// gives -330. Unlike the other controls, the bar stores its value in win.ini at each move.
TEST_F(DesktopLiveChangeTest, BlinkRateIsWrittenAtEveryMoveOfTheBar) {
    dir_.Write("win.ini", "[windows]\nCursorBlinkRate=530\n");
    TForm1& form = OpenDesktop();
    ASSERT_EQ(form.ScrollBar1->Position(), -330);
    auto stored = [this] { return WinIniValue("windows", "CursorBlinkRate"); };

    // An arrow moves the bar by 20: from -330 to -350, which is a rate of 200 + 350 = 550.
    ui_test::ClickArrow(*form.ScrollBar1, false);
    EXPECT_EQ(form.ScrollBar1->Position(), -350);
    EXPECT_EQ(stored(), "550");

    // A click in the trough moves it by 1 only, from -350 to -349.
    ui_test::ClickTrough(*form.ScrollBar1, true);
    EXPECT_EQ(form.ScrollBar1->Position(), -349);
    EXPECT_EQ(stored(), "549");

    // From -349, one arrow to the right gives -329 and so 529.
    ui_test::ClickArrow(*form.ScrollBar1, true);
    EXPECT_EQ(stored(), "529");
}

TEST_F(DesktopLiveChangeTest, BlinkRateRunsFrom1200AtTheLeftEndTo200AtTheRight) {
    struct Case {
        const char* stored;
        bool towardsMax;
        const char* afterwards;
    };
    const Case cases[] = {
        {"1180", false, "1200"},  // -980, one arrow to the left end
        {"220", true, "200"},     // -20, one arrow to the right end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The rate is read when a window is first activated, so each case needs its own directory
        // and its own form.
        TempWindowsDir dir;
        dir.Write("win.ini", std::string("[windows]\nCursorBlinkRate=") + c.stored + "\n");
        TForm1 form;
        ui_test::ShowAndActivate(form);
        ui_test::ClickArrow(*form.ScrollBar1, c.towardsMax);
        EXPECT_EQ(ReadProfileText(TIniFile("win.ini"), "windows", "CursorBlinkRate", ""),
                  c.afterwards);
    }
}

TEST_F(DesktopLiveChangeTest, WallpaperAndRadioButtonsApplyNothingAtOnce) {
    dir_.Write("leaves.bmp", "x");
    TForm1& form = OpenQuietDesktop();
    SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, nullptr, SPIF_SENDWININICHANGE);
    // Taken after the window has loaded and the wallpaper was reset, so a later difference can
    // come only from the pick and the click below.
    const TDesktopDescription before = PaintedDesktop();

    ui_test::PickItem(*form.ComboBox2, form.ComboBox2->Items().IndexOf("leaves.bmp"));
    ui_test::Click(*form.RadioButton1);

    EXPECT_EQ(PaintedDesktop().WallpaperName, before.WallpaperName);
    EXPECT_EQ(PaintedDesktop().Tiled, before.Tiled);
    ExpectNothingStored();
}

}  // namespace
