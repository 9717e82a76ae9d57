// SPDX-License-Identifier: GPL-3.0-or-later
// A failing handler ends at the throw; the application reports it once and goes on.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "platform/strings/exceptions.h"
#include "platform/ui/application.h"
#include "test_form.h"
#include "tests/support/ui/message_capture.h"
#include "tests/support/ui/test_driver.h"

namespace {

using Log = std::vector<std::string>;

// Each test plants a failing step in form_.Extra under a handler's name, drives the control that
// runs that handler, then reads what messages_ captured. GoogleTest builds a new fixture for each
// test, so the message count starts at zero. messages_ is declared before form_ and so is
// destroyed after it, which keeps the capture in place for the form's whole life.
class ErrorReportTest : public ::testing::Test {
  protected:
    void SetUp() override { savedTitle_ = Application->Title(); }
    // Application outlives the fixture, so a title set here would leak into later tests. TearDown
    // also runs after a failed ASSERT has left the test body early.
    void TearDown() override { Application->SetTitle(savedTitle_); }

    std::string savedTitle_;
    ui_test::MessageCapture messages_;
    TTestForm form_;
};

TEST_F(ErrorReportTest, AnExceptionEndsTheHandlerAndIsReportedOnce) {
    Application->SetTitle("Desktop");
    ui_test::ShowAndActivate(form_);
    bool before = false;
    bool after = false;
    form_.Extra["Button1Click"] = [&] {
        before = true;
        throw EConvertError("'x' is not a valid integer value");
        // Unreachable on purpose: if control ever came back past the throw, the flag would show
        // it.
        after = true;
    };
    ui_test::Click(*form_.Button1);
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    ASSERT_EQ(messages_.Messages().size(), 1u);
    const TMessageRecord& report = messages_.Messages()[0];
    EXPECT_EQ(report.Kind, TMessageKind::Error);
    // The report adds the closing full stop; the thrown text has none.
    EXPECT_EQ(report.Text, "'x' is not a valid integer value.");
    EXPECT_EQ(report.Caption, "Desktop");

    // The program goes on.
    ui_test::Click(*form_.Button2);
    // Button1Click is logged although its extra step threw, and Button2Click shows that input
    // still reaches the form afterwards.
    EXPECT_EQ(form_.TakeLog(), (Log{"FormActivate", "Button1Click", "Button2Click"}));
    EXPECT_TRUE(form_.Visible());
    EXPECT_EQ(messages_.Messages().size(), 1u);
}

TEST_F(ErrorReportTest, TheCaptionIsTheTitleCutTo63Characters) {
    // Of the 70 characters the caption keeps the first 63 and drops the last 7.
    const std::string title(70, 'T');
    Application->SetTitle(title);
    ui_test::ShowAndActivate(form_);
    form_.Extra["Button1Click"] = [] { throw Exception("Unable to write to win.ini"); };
    ui_test::Click(*form_.Button1);
    ASSERT_EQ(messages_.Messages().size(), 1u);
    EXPECT_EQ(messages_.Messages()[0].Caption, title.substr(0, 63));
    EXPECT_EQ(messages_.Messages()[0].Text, "Unable to write to win.ini.");
}

// Every kind of handler goes through the same report, and any exception is caught there.
TEST_F(ErrorReportTest, EveryHandlerIsGuarded) {
    // The handler name serves both as the key in Extra and as the start of the expected text.
    struct Case {
        const char* handler;
        std::function<void()> input;
    };
    // The order matters: FormActivate comes first because it shows the window the other inputs
    // need, the mouse goes down before it comes up, and FormClose comes last because it hides the
    // window.
    const Case cases[] = {
        {"FormActivate", [&] { ui_test::ShowAndActivate(form_); }},
        {"CheckBox1Click", [&] { ui_test::Click(*form_.CheckBox1); }},
        {"SpinEdit2Change", [&] { ui_test::Type(*form_.SpinEdit2, "4"); }},
        {"ScrollBar1Change", [&] { ui_test::ClickTrough(*form_.ScrollBar1, false); }},
        {"ComboBox1Change", [&] { ui_test::Type(*form_.ComboBox1, "a"); }},
        {"Image1MouseDown", [&] { ui_test::MouseDown(*form_.Image1, 3, 3); }},
        {"Image1MouseUp", [&] { ui_test::MouseUp(*form_.Image1, 3, 3); }},
        {"FormClose", [&] { ui_test::CloseByFrame(form_); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        // Messages pile up over the loop, so each case is measured against the count just before
        // its input.
        const std::size_t reported = messages_.Messages().size();
        // The name is captured as a string of its own. For CheckBox1Click the step throws
        // "CheckBox1Click failed" and the report reads "CheckBox1Click failed."
        form_.Extra[c.handler] = [name = std::string(c.handler)] {
            throw std::runtime_error(name + " failed");
        };
        c.input();
        // Without this, a later input that also ran this handler would report a second error and
        // break the count.
        form_.Extra.erase(c.handler);
        ASSERT_EQ(messages_.Messages().size(), reported + 1);
        EXPECT_EQ(messages_.Messages().back().Text, std::string(c.handler) + " failed.");
    }
    // A failing close handler still closes the window.
    EXPECT_FALSE(form_.Visible());
}

// An error that is no Exception of ours shows its text only when that reads as words: the
// language's own errors name themselves by their type ("std::bad_alloc"), which tells a user
// nothing.
TEST_F(ErrorReportTest, ErrorsOfTheLanguageNeverShowTheirTypeNames) {
    struct Case {
        const char* what;
        std::function<void()> failure;
        const char* shown;
    };
    // A failed allocation has wording of its own. The bare word is a std::exception with text but
    // no spaces, so it is replaced, while the sentence is kept and gets its full stop. The int has
    // no text to ask for.
    const Case cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); }, "Out of memory."},
        {"a bad cast", [] { throw std::bad_cast(); }, "Unknown error."},
        {"a bare word", [] { throw std::logic_error("basic_string::_M_create"); },
         "Unknown error."},
        {"a sentence", [] { throw std::runtime_error("the disk went away"); },
         "the disk went away."},
        {"not even an exception", [] { throw 42; }, "Unknown error."},
    };
    ui_test::ShowAndActivate(form_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t reported = messages_.Messages().size();
        // Assigning replaces the step of the previous case, so nothing has to be erased between
        // cases.
        form_.Extra["Button1Click"] = c.failure;
        ui_test::Click(*form_.Button1);
        ASSERT_EQ(messages_.Messages().size(), reported + 1);
        EXPECT_EQ(messages_.Messages().back().Text, c.shown);
    }
    EXPECT_TRUE(form_.Visible());
}

TEST_F(ErrorReportTest, APlainMessageIsCaptionedWithTheProgramFile) {
    // Unlike an error report, a plain message keeps its text as given, with no full stop added,
    // and its caption is the program's file name rather than the title.
    Application->ShowMessage("watsay?");
    ASSERT_EQ(messages_.Messages().size(), 1u);
    const TMessageRecord& message = messages_.Messages()[0];
    EXPECT_EQ(message.Kind, TMessageKind::Plain);
    EXPECT_EQ(message.Text, "watsay?");
    EXPECT_EQ(message.Caption, "ui_tests");
    EXPECT_EQ(Application->ExeName(), "ui_tests");
}

TEST(ApplicationTitleTest, TheDefaultTitleComesFromTheProgramFile) {
    struct Case {
        const char* path;
        const char* title;
        const char* file;
    };
    // The title drops the directory and the last extension, then raises the first letter and
    // lowers the rest: "/opt/x/my.tool.exe" gives "my.tool" and then "My.tool". A leading dot
    // starts no extension, so ".hidden" stays whole. The file name loses only the directory and
    // keeps its case.
    const Case cases[] = {
        {"/usr/bin/patternpad", "Patternpad", "patternpad"},
        {"PATTERNPAD.EXE", "Patternpad", "PATTERNPAD.EXE"},
        {"./build/bin/Back-Drop2.bin", "Back-drop2", "Back-Drop2.bin"},
        {"/opt/x/my.tool.exe", "My.tool", "my.tool.exe"},
        {"/home/u/.hidden", ".hidden", ".hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DefaultApplicationTitle(c.path), c.title);
        EXPECT_EQ(ProgramFileName(c.path), c.file);
    }
}

// This program's own title, before any test sets one, follows the same rule.
TEST(ApplicationTitleDeathTest, AProgramStartsWithTheDefaultTitle) {
    // The threadsafe style starts the test program afresh for the child process and runs only this
    // test there, so the child sees the starting title even if other tests have changed it in the
    // parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(Application->Title() == "Ui_tests" ? 0 : 1), ::testing::ExitedWithCode(0),
                "");
}

}  // namespace
