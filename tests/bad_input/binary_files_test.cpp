// SPDX-License-Identifier: GPL-3.0-or-later
// Both windows on profile files of random bytes (NULs and stray line ends, brackets and "="
// among them): they open without a message, and what they write is added after every byte
// that was there.
#include "bad_input_support.h"
#include "desktop/desktop_fixture.h"
#include "editor/editor_fixture.h"

namespace {

using bad_input::LinesAddedAfter;
using bad_input::TakeErrors;
using Strings = std::vector<std::string>;

const std::string kCatalogue =
    "[Patterns]\r\n(None)=(None)\r\nWeave=170 85 170 85 170 85 170 85\r\n";

// Which of the two files is binary in each case.
struct Files {
    const char* what;
    bool binaryControl;
    bool binaryWin;
};
const Files kFileCases[] = {
    {"binary control.ini", true, false},
    {"binary win.ini", false, true},
    {"both binary", true, true},
};

std::string BinaryControlIni() {
    return bad_input::RandomBytes(1601, 256 * 1024);
}
std::string BinaryWinIni() {
    return bad_input::RandomBytes(1602, 256 * 1024);
}

class EditorBinaryFilesTest : public EditorTest {
  protected:
    void WriteFiles(const Files& files) {
        dir_.Write("control.ini", files.binaryControl ? BinaryControlIni() : kCatalogue);
        dir_.Write("win.ini", files.binaryWin ? BinaryWinIni() : bad_input::StoredWinIni("(None)"));
    }
};

TEST_F(EditorBinaryFilesTest, OpensAndCancelKeepsBothFiles) {
    for (const Files& files : kFileCases) {
        SCOPED_TRACE(files.what);
        WriteFiles(files);
        const std::string control = dir_.Read("control.ini");
        const std::string win = dir_.Read("win.ini");
        const int result = RunModal([this, &files](TForm2& form) {
            EXPECT_EQ(TakeErrors(messages_), Strings{});
            EXPECT_EQ(form.ComboBox1->Text(), "");
            EXPECT_EQ(Names(), files.binaryControl ? Strings{} : Strings{"Weave"});
            EXPECT_TRUE(SurfacesAgree());
            ui_test::Click(*form.Button2);
        });
        EXPECT_EQ(result, 2);
        EXPECT_EQ(TakeErrors(messages_), Strings{});
        EXPECT_EQ(dir_.Read("control.ini"), control);
        EXPECT_EQ(dir_.Read("win.ini"), win);
    }
}

// OK with a listed name writes [Desktop] Pattern; in a binary win.ini that is a new section
// after all of its bytes. With no listed name (a binary catalogue lists none) nothing is written.
TEST_F(EditorBinaryFilesTest, OkAddsOnlyThePatternAfterEveryByte) {
    for (const Files& files : kFileCases) {
        SCOPED_TRACE(files.what);
        WriteFiles(files);
        const std::string control = dir_.Read("control.ini");
        const std::string win = dir_.Read("win.ini");
        const int result = RunModal([this, &files](TForm2& form) {
            if (!files.binaryControl) {
                ui_test::PickItem(*form.ComboBox1, 0);
                EXPECT_EQ(form.ComboBox1->Text(), "Weave");
                EXPECT_EQ(GridValue(), "170 85 170 85 170 85 170 85");
            }
            ui_test::Click(*form.Button1);
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(TakeErrors(messages_), Strings{});
        EXPECT_EQ(dir_.Read("control.ini"), control);
        if (files.binaryControl) {
            EXPECT_EQ(dir_.Read("win.ini"), win);
        } else if (files.binaryWin) {
            EXPECT_EQ(LinesAddedAfter(win, dir_.Read("win.ini")),
                      (Strings{"[Desktop]", "Pattern=170 85 170 85 170 85 170 85"}));
        } else {
            EXPECT_EQ(dir_.Read("win.ini"),
                      bad_input::ReplacedOnce(win, "Pattern=(None)\r\n",
                                              "Pattern=170 85 170 85 170 85 170 85\r\n"));
        }
    }
}

class DesktopBinaryFilesTest : public DesktopWindowTest {};

// The running system's values, set as another program would, so that what OK stores is known
// without relying on any stored value.
void SetKnownLiveValues() {
    SetLiveParameter(SPI_SETBORDER, 4);
    SetLiveParameter(SPI_SETSCREENSAVETIMEOUT, 300);
    SetLiveParameter(SPI_SETGRIDGRANULARITY, 2);
    SetLiveParameter(SPI_SETICONTITLEWRAP, 0);
    SetLiveParameter(SPI_SETFASTTASKSWITCH, 0);
}

// A binary win.ini holds none of the window's keys: the load writes the blink rate back as a
// new [windows] section, and OK adds the rest to it and a new [Desktop] section, all after
// every original byte. Cancel leaves only what the load wrote.
TEST_F(DesktopBinaryFilesTest, EveryWriteGoesAfterTheOriginalBytes) {
    const Strings loadWrites = {"[windows]", "CursorBlinkRate=200"};
    const Strings okWrites = {"[windows]",      "CursorBlinkRate=200", "ScreenSaveTimeOut=300",
                              "BorderWidth=4",  "CoolSwitch=0",        "[Desktop]",
                              "Pattern=(None)", "TileWallPaper=0",     "Wallpaper=(None)",
                              "IconSpacing=75", "GridGranularity=2",   "IconTitleWrap=0"};
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        TempWindowsDir dir;
        const std::string control = BinaryControlIni();
        const std::string win = BinaryWinIni();
        dir.Write("control.ini", control);
        dir.Write("win.ini", win);
        SetKnownLiveValues();
        TForm1 form;
        ui_test::ShowAndActivate(form);
        EXPECT_EQ(TakeErrors(messages_), Strings{});
        EXPECT_EQ(Items(*form.ComboBox1), Strings{});
        EXPECT_EQ(form.ComboBox1->Text(), "(None)");
        EXPECT_EQ(form.SpinEdit3->Value(), 4);
        EXPECT_EQ(form.SpinEdit1->Value(), 5);

        ui_test::Click(ok ? *form.Button2 : *form.Button3);
        EXPECT_EQ(TakeErrors(messages_), Strings{});
        EXPECT_FALSE(form.Visible());
        EXPECT_EQ(dir.Read("control.ini"), control);
        EXPECT_EQ(LinesAddedAfter(win, dir.Read("win.ini")), ok ? okWrites : loadWrites);
    }
}

// A binary control.ini beside a readable win.ini: no names, the stored pattern shown as its raw
// value, and OK leaves the Pattern line as it was.
TEST_F(DesktopBinaryFilesTest, ABinaryCatalogueLeavesTheStoredPattern) {
    const std::string control = BinaryControlIni();
    const std::string win = bad_input::StoredWinIni("170 85 170 85 170 85 170 85");
    dir_.Write("control.ini", control);
    dir_.Write("win.ini", win);
    TForm1& form = OpenDesktop();
    EXPECT_EQ(form.ComboBox1->Text(), "170 85 170 85 170 85 170 85");
    ui_test::Click(*form.Button2);
    EXPECT_EQ(TakeErrors(messages_), Strings{});
    EXPECT_EQ(dir_.Read("control.ini"), control);
    EXPECT_EQ(dir_.Read("win.ini"), win);
}

}  // namespace
