// SPDX-License-Identifier: GPL-3.0-or-later
// "Edit Pattern..." opens the pattern editor as a modal dialog; the Desktop window follows what it
// changed.
#include "desktop_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// The same text serves as a catalogue value in control.ini and as the Pattern value in win.ini,
// which is how the window can find a name for a stored pattern.
const char* const kWeave = "170 85 170 85 170 85 170 85";
const char* const kDots = "0 0 0 0 0 0 0 0";

// Each test writes a catalogue and a stored pattern, opens the window, works the editor through
// EditPattern and then looks at the pattern box and its list. Text typed into that box beforehand
// acts as a marker: a reload replaces it, so its survival shows that no reload took place.
class DesktopEditPatternTest : public DesktopWindowTest {
  protected:
    // Takes the pattern's value, not its name: with kDots stored, the box shows "Dots". Both files
    // have to be written before OpenDesktop, because the window reads them when it is first
    // activated.
    TForm1& OpenWithCatalogue(const std::string& desktopPattern) {
        dir_.Write("control.ini", std::string("[Patterns]\n(None)=(None)\nWeave=") + kWeave +
                                      "\nDots=" + kDots + "\n");
        dir_.Write("win.ini", "[Desktop]\nPattern=" + desktopPattern + "\n");
        return OpenDesktop();
    }

    // Presses "Edit Pattern..." and works the editor with `work` while it is shown.
    void EditPattern(TForm1& form, const std::function<void(TForm2&)>& work) {
        // The checks and the work run inside the callback, so without this flag a dialog that
        // never opened would let the test pass with nothing checked.
        bool shown = false;
        // The callback has to be in place before the click, since the dialog opens and closes
        // again while the click is still being handled.
        ui_test::WhenModal([&](TForm& modal) {
            shown = true;
            // A cast to a reference throws std::bad_cast when the modal form is of another type,
            // so the work never runs on the wrong dialog.
            auto& editor = dynamic_cast<TForm2&>(modal);
            EXPECT_EQ(Form2, &editor);
            EXPECT_EQ(editor.Caption(), "Desktop - Edit Pattern");
            work(editor);
        });
        ui_test::Click(*form.Button1);
        EXPECT_TRUE(shown);
        // Form2 points to the editor only while it is shown; it has to be null again here, or the
        // next opening would start from a stale pointer.
        EXPECT_EQ(Form2, nullptr);
        EXPECT_TRUE(form.Visible());
    }
};

void Cancel(TForm2& editor) {
    ui_test::Click(*editor.Button2);
}

TEST_F(DesktopEditPatternTest, AfterOkTheNewDesktopPatternIsShownByName) {
    TForm1& form = OpenWithCatalogue(kDots);
    ASSERT_EQ(form.ComboBox1->Text(), "Dots");

    EditPattern(form, [](TForm2& editor) {
        ui_test::SelectAllAndType(*editor.ComboBox1, "Weave");
        ui_test::Click(*editor.Button1);
    });

    EXPECT_EQ(WinIniValue("Desktop", "Pattern"), kWeave);
    // The editor stored only the value; the window has to look it up in the catalogue again to
    // arrive at the name.
    EXPECT_EQ(form.ComboBox1->Text(), "Weave");
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DesktopEditPatternTest, CancelWithNothingChangedLeavesTheWindowAsItWas) {
    TForm1& form = OpenWithCatalogue(kDots);
    // The list is copied before control.ini changes, so the comparison at the end is with what the
    // first load read.
    const Strings names = Items(*form.ComboBox1);
    ui_test::SelectAllAndType(*form.ComboBox1, "my own choice");
    // Another program adds a pattern meanwhile; without a reload the list does not show it.
    dir_.Write("control.ini", dir_.Read("control.ini") + "Fresh=1 1 1 1 1 1 1 1\n");

    EditPattern(form, Cancel);

    EXPECT_EQ(form.ComboBox1->Text(), "my own choice");
    EXPECT_EQ(Items(*form.ComboBox1), names);
}

TEST_F(DesktopEditPatternTest, AfterAnAddEveryLaterOpeningReloadsThePatterns) {
    TForm1& form = OpenWithCatalogue(kDots);
    ui_test::SelectAllAndType(*form.ComboBox1, "my own choice");

    EditPattern(form, [](TForm2& editor) {
        ui_test::SelectAllAndType(*editor.ComboBox1, "Fresh");
        EXPECT_TRUE(editor.Button4->Enabled());
        // The add reaches the catalogue at once, so the Cancel after it closes the editor without
        // taking "Fresh" back.
        ui_test::Click(*editor.Button4);
        Cancel(editor);
    });

    EXPECT_EQ(Items(*form.ComboBox1), (Strings{"(None)", "Dots", "Fresh", "Weave"}));
    EXPECT_EQ(form.ComboBox1->Text(), "Dots");  // the stored pattern, by name

    // The catalogue changed earlier in this run: a plain Cancel reloads too.
    ui_test::SelectAllAndType(*form.ComboBox1, "another choice");
    EditPattern(form, Cancel);
    EXPECT_EQ(form.ComboBox1->Text(), "Dots");
    EXPECT_EQ(Items(*form.ComboBox1), (Strings{"(None)", "Dots", "Fresh", "Weave"}));
}

TEST_F(DesktopEditPatternTest, RemovingTheDesktopPatternLeavesItsValueShown) {
    TForm1& form = OpenWithCatalogue(kWeave);
    ASSERT_EQ(form.ComboBox1->Text(), "Weave");

    EditPattern(form, [](TForm2& editor) {
        // The name has to be in the editor's box first, as it selects the catalogue line that the
        // click removes.
        ui_test::SelectAllAndType(*editor.ComboBox1, "Weave");
        EXPECT_TRUE(editor.Button6->Enabled());
        ui_test::Click(*editor.Button6);
        Cancel(editor);
    });

    EXPECT_EQ(Items(*form.ComboBox1), (Strings{"(None)", "Dots"}));
    // With the Weave line gone, no name stands for the stored value, so the box falls back to the
    // value itself.
    EXPECT_EQ(form.ComboBox1->Text(), kWeave);
}

TEST_F(DesktopEditPatternTest, ClosingTheEditorByItsFrameIsACancel) {
    TForm1& form = OpenWithCatalogue(kDots);
    ui_test::SelectAllAndType(*form.ComboBox1, "my own choice");

    EditPattern(form, [](TForm2& editor) { ui_test::CloseByFrame(editor); });

    EXPECT_EQ(form.ComboBox1->Text(), "my own choice");
    // Closing a modal dialog by its frame must end that dialog alone, not the application's
    // message loop.
    EXPECT_FALSE(Application->Terminated());
}

}  // namespace
