// SPDX-License-Identifier: GPL-3.0-or-later
// Showing, activating, closing and modal display of forms.
#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "test_form.h"
#include "tests/support/ui/message_capture.h"
#include "tests/support/ui/test_driver.h"

namespace {

using Log = std::vector<std::string>;

// The tests drive form_ directly, or use RunDialog to open a second TTestForm over it. The two
// forms keep separate logs: form_ holds its own, while the dialog's is copied to dialogLog_
// because the dialog is gone by the time RunDialog returns.
class FormLifecycleTest : public ::testing::Test {
  protected:
    // A dialog over form_, shown modally from form_'s Button1; `steps` run inside its loop.
    int RunDialog(const std::function<void(TTestForm&)>& steps) {
        // This value comes back only if the click never got as far as a finished ShowModal, so a
        // dialog that failed to open cannot pass for one that returned a result.
        int result = -100;
        // The dialog lives inside the click handler, so ShowModal runs nested in form_'s own event
        // handling, as it would in a program. The captured references hold because Click returns
        // after the handler has ended.
        form_.Extra["Button1Click"] = [&] {
            TTestForm dialog;
            dialog_ = &dialog;
            dialog.Extra["Button1Click"] = [&dialog] { dialog.SetModalResult(mrOk); };
            dialog.Extra["Button2Click"] = [&dialog] { dialog.SetModalResult(mrCancel); };
            // This has to be set up before ShowModal, which does not return until the dialog has
            // ended. The steps must therefore end the dialog themselves, or the test hangs.
            ui_test::WhenModal([&](TForm& modal) {
                EXPECT_EQ(&modal, &dialog);
                steps(dialog);
            });
            result = dialog.ShowModal();
            // The log is copied while the dialog still exists; it is destroyed at the end of this
            // handler.
            dialogLog_ = dialog.Log;
            dialog_ = nullptr;
        };
        ui_test::Click(*form_.Button1);
        // The handler refers to result and steps, which belong to this call. Left in place, a
        // later click on Button1 would run it with dead references.
        form_.Extra.erase("Button1Click");
        return result;
    }

    ui_test::MessageCapture messages_;
    TTestForm form_;
    TTestForm* dialog_ = nullptr;
    Log dialogLog_;
};

TEST_F(FormLifecycleTest, ActivationRunsOncePerShowing) {
    ui_test::ShowAndActivate(form_);
    EXPECT_EQ(form_.TakeLog(), Log{"FormActivate"});

    // Three ways of losing and regaining activation follow: directly, around a message, and around
    // a modal dialog. None may log a second FormActivate.
    ui_test::ActivateAgain(form_);
    Application->ShowMessage("over the form");
    ui_test::ActivateAgain(form_);
    const int result = RunDialog([](TTestForm& dialog) { ui_test::Click(*dialog.Button1); });
    // Activation events still waiting are delivered here, so a late FormActivate would show up in
    // the log checked below.
    ui_test::ProcessEvents();
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(dialogLog_, (Log{"FormActivate", "Button1Click", "FormClose"}));
    EXPECT_TRUE(ui_test::IsActive(form_));
    // The one entry is the click with which RunDialog opened the dialog.
    EXPECT_EQ(form_.TakeLog(), Log{"Button1Click"});

    // A new showing activates anew.
    form_.Close();
    EXPECT_EQ(form_.TakeLog(), Log{"FormClose"});
    ui_test::ShowAndActivate(form_);
    EXPECT_EQ(form_.TakeLog(), Log{"FormActivate"});
}

TEST_F(FormLifecycleTest, ShowModalReturnsTheModalResult) {
    ui_test::ShowAndActivate(form_);
    struct Case {
        const char* how;
        std::function<void(TTestForm&)> end;
        int result;
        Log log;
    };
    // The buttons set their result from a click handler, so that click is in the log. The frame
    // and Close set none and yield mrCancel. FormClose runs in all four cases.
    const Case cases[] = {
        {"OK",
         [](TTestForm& d) { ui_test::Click(*d.Button1); },
         mrOk,
         {"FormActivate", "Button1Click", "FormClose"}},
        {"Cancel",
         [](TTestForm& d) { ui_test::Click(*d.Button2); },
         mrCancel,
         {"FormActivate", "Button2Click", "FormClose"}},
        {"the frame",
         [](TTestForm& d) { ui_test::CloseByFrame(d); },
         mrCancel,
         {"FormActivate", "FormClose"}},
        {"Close", [](TTestForm& d) { d.Close(); }, mrCancel, {"FormActivate", "FormClose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        bool hiddenAfter = false;
        const int result = RunDialog([&](TTestForm& dialog) {
            c.end(dialog);
            // Visibility is read inside the modal loop, straight after the ending step, because
            // the dialog no longer exists once RunDialog returns.
            hiddenAfter = !dialog.Visible();
        });
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(hiddenAfter);
        EXPECT_EQ(dialogLog_, c.log);
    }
    EXPECT_TRUE(form_.Visible());
    EXPECT_FALSE(Application->Terminated());
}

// The modal result ends the dialog after the handler that set it has returned.
TEST_F(FormLifecycleTest, TheHandlerThatSetsTheResultRunsToItsEnd) {
    ui_test::ShowAndActivate(form_);
    bool visibleAfterSetting = false;
    const int result = RunDialog([&](TTestForm& dialog) {
        dialog.Extra["Button3Click"] = [&] {
            // Setting the result only marks the dialog as finished: it is still visible on the
            // next line, and 7 comes back from ShowModal unchanged.
            dialog.SetModalResult(7);
            visibleAfterSetting = dialog.Visible();
        };
        ui_test::Click(*dialog.Button3);
    });
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(visibleAfterSetting);
    EXPECT_EQ(dialogLog_, (Log{"FormActivate", "Button3Click", "FormClose"}));
}

TEST_F(FormLifecycleTest, TheOtherWindowsTakeNoInputWhileADialogRuns) {
    ui_test::ShowAndActivate(form_);
    RunDialog([&](TTestForm& dialog) {
        // Both clicks on form_ must be swallowed, leaving the box unchecked and no Button2Click in
        // its log. The click on the dialog's own Button2 then ends the loop.
        ui_test::Click(*form_.Button2);
        ui_test::Click(*form_.CheckBox1);
        ui_test::Click(*dialog.Button2);
    });
    EXPECT_FALSE(form_.CheckBox1->Checked());
    EXPECT_EQ(form_.TakeLog(), (Log{"FormActivate", "Button1Click"}));
}

TEST_F(FormLifecycleTest, TheCloseHandlerRunsForEveryWayOfClosing) {
    struct Case {
        const char* how;
        std::function<void(TTestForm&)> close;
    };
    const Case cases[] = {
        {"Close", [](TTestForm& f) { f.Close(); }},
        {"the frame", [](TTestForm& f) { ui_test::CloseByFrame(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ui_test::ShowAndActivate(form_);
        // Drops the FormActivate entry, so that the log compared below holds only what closing
        // adds.
        form_.TakeLog();
        c.close(form_);
        EXPECT_FALSE(form_.Visible());
        EXPECT_EQ(form_.TakeLog(), Log{"FormClose"});
        c.close(form_);  // closed already: nothing more
        EXPECT_EQ(form_.TakeLog(), Log{});
    }
}

TEST_F(FormLifecycleTest, EnterAndEscapeDoNothing) {
    ui_test::ShowAndActivate(form_);
    const int result = RunDialog([](TTestForm& dialog) {
        // Clears the dialog's FormActivate, so any entry found after the key presses comes from
        // the keys.
        dialog.TakeLog();
        TControl* controls[] = {dialog.Button1,   dialog.Button2,   dialog.ComboBox1,
                                dialog.SpinEdit1, dialog.CheckBox1, dialog.ScrollBar1};
        for (TControl* control : controls) {
            ui_test::Press(*control, ui_test::TKey::Enter);
            ui_test::Press(*control, ui_test::TKey::Escape);
        }
        EXPECT_TRUE(dialog.Visible());
        EXPECT_EQ(dialog.ModalResult(), mrNone);
        EXPECT_EQ(dialog.TakeLog(), Log{});
        // Enter in the combo box neither changes its text nor adds that text to the list.
        EXPECT_EQ(dialog.ComboBox1->Text(), "(none)");
        EXPECT_EQ(dialog.ComboBox1->Items().Count(), 0);
        // The keys have left the dialog open, so a click is needed to let ShowModal return.
        ui_test::Click(*dialog.Button2);
    });
    EXPECT_EQ(result, mrCancel);
}

TEST_F(FormLifecycleTest, ClosingTheMainWindowEndsTheLoop) {
    ASSERT_EQ(Application->MainForm(), &form_);
    // The steps are queued before Run because Run blocks until the main window closes. Queued
    // after it, they would never be reached.
    ui_test::InNextLoop([this] {
        ui_test::ShowAndActivate(form_);
        ui_test::CloseByFrame(form_);
    });
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(form_.Visible());
    EXPECT_EQ(form_.TakeLog(), (Log{"FormActivate", "FormClose"}));
}

TEST_F(FormLifecycleTest, ADialogDoesNotEndTheProgram) {
    ui_test::ShowAndActivate(form_);
    // The dialog is also a TTestForm, closed in the same way as the main window; only being the
    // main form makes closing end the program.
    RunDialog([](TTestForm& dialog) { ui_test::CloseByFrame(dialog); });
    EXPECT_FALSE(Application->Terminated());
    EXPECT_EQ(Application->MainForm(), &form_);
}

TEST_F(FormLifecycleTest, TheWindowStandsWhereItsDescriptionPutsIt) {
    ui_test::ShowAndActivate(form_);
    EXPECT_EQ(form_.Caption(), "Test Form");
    EXPECT_EQ(form_.Left(), 120);
    EXPECT_EQ(form_.Top(), 80);
    EXPECT_EQ(form_.ClientWidth(), 300);
    EXPECT_EQ(form_.ClientHeight(), 240);
    EXPECT_FALSE(ui_test::Resizable(form_));

    TFormDescription sizeable = TTestForm::Description();
    sizeable.BorderStyle = TBorderStyle::bsSizeable;
    // Width and Height now measure the whole window. The outer size must be exactly 364 by 253,
    // and the client area only smaller, since the frame's thickness depends on the platform.
    sizeable.SizeIncludesFrame = true;
    sizeable.Width = 364;
    sizeable.Height = 253;
    TTestForm second(sizeable);
    ui_test::ShowAndActivate(second);
    EXPECT_TRUE(ui_test::Resizable(second));
    EXPECT_EQ(ui_test::WindowSize(second), (ui_test::TSize{364, 253}));
    EXPECT_LT(second.ClientWidth(), 364);
    EXPECT_LT(second.ClientHeight(), 253);
}

TEST_F(FormLifecycleTest, AModalDialogBelongsToTheWindowItWasOpenedFrom) {
    ui_test::ShowAndActivate(form_);
    bool belonged = false;
    RunDialog([&](TTestForm& dialog) {
        // The owner has to be asked for while the dialog is open, so the answer is kept for the
        // check after the loop.
        belonged = ui_test::BelongsTo(dialog, &form_);
        ui_test::Click(*dialog.Button1);
    });
    EXPECT_TRUE(belonged);
}

}  // namespace
