// SPDX-License-Identifier: GPL-3.0-or-later
// OK, Cancel, Help and the frame's close, with the editor shown as the Desktop window shows it:
// modally.
#include "editor_fixture.h"
#include "refused_writes.h"
#include "system/desktop_window.h"
#include "system/settings_choice.h"

namespace {

// Each test hands its clicks to RunModal, which runs them inside the modal loop, and one of those
// clicks must end the dialog or RunModal would not return. What the loop hands back is then
// compared with win.ini, control.ini and the count of desktop repaints. catalogue_ and desktop_
// hold both files' bytes from before the dialog opened, and form_ still owns the closed window, so
// its members can be examined afterwards.
class DialogEndTest : public StoredFilesTest {
  protected:
    std::string DesktopPattern() const {
        return ReadProfileText(TIniFile("win.ini"), "Desktop", "Pattern", "missing");
    }
};

TEST_F(DialogEndTest, OkWritesTheCataloguedValueNotThePaintedGrid) {
    // Tests compare the count with its value from just before the dialog, so repaints requested
    // earlier do not matter.
    const auto repaints = DesktopState().RepaintRequests;
    const int result = RunModal([this](TForm2& form) {
        ui_test::PickItem(*form.ComboBox1, 0);
        EXPECT_EQ(form.ComboBox1->Text(), "Basket");
        EXPECT_EQ(GridValue(), kBasket);
        // Basket's row 1 is 0 and column 1 weighs 64, so the click makes the grid 240 64 240 0 10
        // 10 10 10. Without this difference the test could not tell whether OK took the grid or
        // the catalogue's value.
        ClickCell(1, 1);
        EXPECT_NE(GridValue(), kBasket);
        ui_test::Click(*form.Button1);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(DesktopPattern(), kBasket);
    EXPECT_EQ(DesktopState().RepaintRequests, repaints + 1);
    EXPECT_EQ(dir_.Read("control.ini"), catalogue_);
    EXPECT_FALSE(form_->Visible());
    EXPECT_EQ(form_->PatternValues, nullptr);  // the close released what the activation made
    EXPECT_EQ(form_->ControlIni, nullptr);
    EXPECT_EQ(form_->PatternBitmap, nullptr);
    EXPECT_TRUE(messages_.empty());
}

// A listed name gone from the file (another program removed it) stores "(None)"; a name that is
// not listed, or no name, stores nothing. Each still has the desktop repainted and ends with OK.
TEST_F(DialogEndTest, OkWithoutACatalogueValue) {
    struct Case {
        const char* what;
        std::function<void(TForm2&)> choose;
        std::string stored;  // "" : win.ini untouched
    };
    const std::vector<Case> cases = {
        {"name gone from the file",
         [this](TForm2& form) {
             // The order matters: Gems has to be chosen while it is still listed, and only then
             // does its line leave the file. OK then meets a listed name without a value.
             ui_test::SelectAllAndType(*form.ComboBox1, "Gems");
             WriteCatalogue({"(None)=(None)", "Basket=" + kBasket});
         },
         "(None)"},
        {"unlisted name", [](TForm2& form) { ui_test::SelectAllAndType(*form.ComboBox1, "Nope"); },
         ""},
        {"empty name box",
         [](TForm2& form) {
             // One typed character replaces the old text and Backspace deletes it, so the box is
             // emptied by keys, as a user would do it.
             ui_test::SelectAllAndType(*form.ComboBox1, "x");
             ui_test::Press(*form.ComboBox1, ui_test::TKey::Backspace);
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case alters both files, so each case writes them afresh. The bytes equal those
        // of SetUp, which keeps desktop_ valid for the comparison below.
        WriteCatalogue(StoredCatalogue());
        WriteDesktopPattern(kTrellis);
        const auto repaints = DesktopState().RepaintRequests;
        const int result = RunModal([&c](TForm2& form) {
            c.choose(form);
            ui_test::Click(*form.Button1);
        });
        EXPECT_EQ(result, mrOk);
        if (c.stored.empty()) {
            EXPECT_EQ(dir_.Read("win.ini"), desktop_);
        } else {
            EXPECT_EQ(DesktopPattern(), c.stored);
        }
        EXPECT_EQ(DesktopState().RepaintRequests, repaints + 1);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(DialogEndTest, CancelAndTheFrameEndWithCancelWritingNothing) {
    struct Case {
        const char* what;
        std::function<void(TForm2&)> end;
    };
    const std::vector<Case> cases = {
        {"Cancel", [](TForm2& form) { ui_test::Click(*form.Button2); }},
        {"frame", [](TForm2& form) { ui_test::CloseByFrame(form); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto repaints = DesktopState().RepaintRequests;
        const int result = RunModal([&c](TForm2& form) {
            // Entry 1 is Gems, while the desktop has Trellis, so a pattern written by mistake
            // would show in win.ini.
            ui_test::PickItem(*form.ComboBox1, 1);
            c.end(form);
        });
        EXPECT_EQ(result, mrCancel);
        EXPECT_EQ(dir_.Read("win.ini"), desktop_);
        EXPECT_EQ(dir_.Read("control.ini"), catalogue_);
        EXPECT_EQ(DesktopState().RepaintRequests, repaints);
        EXPECT_EQ(form_->PatternValues, nullptr);
        EXPECT_FALSE(PatternsChanged);
    }
}

TEST_F(DialogEndTest, HelpShowsItsTextAndChangesNothing) {
    std::string gridBefore;
    bool openAfterHelp = false;
    TButtonStates buttonsBefore{}, buttonsAfter{};
    const int result = RunModal([&](TForm2& form) {
        ui_test::SelectAllAndType(*form.ComboBox1, "x");  // an unlisted name: Add enabled
        // The painted cell gives Help something to lose: a grid reloaded or cleared by it would
        // differ from gridBefore.
        ClickCell(3, 3);
        gridBefore = GridValue();
        buttonsBefore = ButtonStates();
        ui_test::Click(*form.Button3);
        // This has to be read inside the loop, because the Cancel below hides the window and sets
        // its result.
        openAfterHelp = form.Visible() && form.ModalResult() == mrNone;
        buttonsAfter = ButtonStates();
        EXPECT_EQ(GridValue(), gridBefore);
        EXPECT_EQ(form.ComboBox1->Text(), "x");
        ui_test::Click(*form.Button2);
    });
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Kind, TMessageKind::Plain);
    EXPECT_EQ(messages_[0].Text, "watsay?");
    EXPECT_EQ(messages_[0].Caption, Application->ExeName());
    EXPECT_TRUE(openAfterHelp);
    EXPECT_EQ(buttonsAfter, buttonsBefore);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(dir_.Read("win.ini"), desktop_);
    EXPECT_EQ(dir_.Read("control.ini"), catalogue_);
}

// A failed write of win.ini ends OK there: the message, no repaint, and the dialog stays open.
TEST_F(DialogEndTest, OkThatCannotWriteKeepsTheDialogOpen) {
    const auto repaints = DesktopState().RepaintRequests;
    bool stillOpen = false;
    const int result = RunModal([&](TForm2& form) {
        ui_test::PickItem(*form.ComboBox1, 0);
        {
            // The scope ends before Cancel is pressed, so only OK runs with writes refused.
            RefusedWrites refused;
            // A fatal assertion would leave the lambda here, before the Cancel that ends the modal
            // loop.
            EXPECT_TRUE(refused.Active());
            ui_test::Click(*form.Button1);
        }
        stillOpen = form.Visible() && form.ModalResult() == mrNone;
        ui_test::Click(*form.Button2);
    });
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].Kind, TMessageKind::Error);
    EXPECT_EQ(messages_[0].Text, "Unable to write to win.ini.");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(DesktopState().RepaintRequests, repaints);
    EXPECT_EQ(dir_.Read("win.ini"), desktop_);
}

}  // namespace

// A first start's defaults are no choice until OK; Cancel and the frame leave them defaults.
TEST_F(DialogEndTest, OkAloneMakesFirstStartDefaultsTheUsersChoice) {
    dir_.Write(".defaults-not-chosen", "");
    ASSERT_FALSE(SettingsChosen());
    EXPECT_EQ(RunModal([](TForm2& form) { ui_test::Click(*form.Button2); }), mrCancel);
    EXPECT_EQ(RunModal([](TForm2& form) { ui_test::CloseByFrame(form); }), mrCancel);
    EXPECT_FALSE(SettingsChosen());
    // OK comes last because it changes the answer for good. Nothing is picked or typed first:
    // accepting the dialog as it opened is enough to count as a choice.
    EXPECT_EQ(RunModal([](TForm2& form) { ui_test::Click(*form.Button1); }), mrOk);
    EXPECT_TRUE(SettingsChosen());
}
