// SPDX-License-Identifier: GPL-3.0-or-later
// patternpad's shell: the editor as the program's main window, run by the program's message loop,
// with the error report captioned by the program's own name and a window the user may resize.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/form2.h"
#include "editor/refused_writes.h"
#include "platform/ui/application.h"
#include "system/desktop_window.h"
#include "tests/support/temp_windows_dir.h"
#include "tests/support/ui/test_driver.h"

namespace {

const std::string kCatalogue =
    "[Patterns]\r\n(None)=(None)\r\nBasket=240 0 240 0 10 10 10 10\r\n"
    "Gems=16 56 124 56 16 0 0 0\r\nTrellis=129 66 36 24 24 36 66 129\r\n"
    "Broken=1 2 x 4 5 6 7 8\r\n";
const std::string kDesktop = "[Desktop]\r\nPattern=129 66 36 24 24 36 66 129\r\n";

class PatternpadShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Application->SetMessageSink(
            [this](const TMessageRecord& message) { messages_.push_back(message); });
        dir_.Write("control.ini", kCatalogue);
        dir_.Write("win.ini", kDesktop);
    }
    void TearDown() override {
        form_.reset();
        Form2 = nullptr;
        Application->SetMessageSink({});
    }

    // The program's window, made as patternpad's start makes it: the first form, so the main one.
    TForm2& Start() {
        form_.reset();
        form_ = std::make_unique<TForm2>(TEditorHost::StandaloneProgram);
        Form2 = form_.get();
        EXPECT_EQ(Application->MainForm(), form_.get());
        return *form_;
    }
    // The program's message loop, which shows the main window; `steps` are the user's, once the
    // window is active. Returns when the loop ends; steps that leave the program running end it,
    // failing.
    void Run(const std::function<void(TForm2&)>& steps) {
        ui_test::InNextLoop([this, steps] {
            ui_test::ShowAndActivate(*form_);
            steps(*form_);
            if (!Application->Terminated()) {
                ADD_FAILURE() << "the program goes on after the steps";
                Application->Terminate();
            }
        });
        Application->Run();
    }
    void ExpectFilesUntouched() {
        EXPECT_EQ(dir_.Read("control.ini"), kCatalogue);
        EXPECT_EQ(dir_.Read("win.ini"), kDesktop);
    }

    TempWindowsDir dir_;
    std::vector<TMessageRecord> messages_;
    std::unique_ptr<TForm2> form_;
};

// The program sets no title: the report is captioned with the one its file name gives. After the
// report the window stays open and the program goes on, until Cancel ends it.
TEST_F(PatternpadShellTest, ErrorsAreReportedUnderTheProgramsName) {
    struct Case {
        const char* what;
        std::function<void(TForm2&)> fail;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"a catalogue value that is no pattern",
         [](TForm2& form) { ui_test::SelectAllAndType(*form.ComboBox1, "Broken"); },
         "'x' is not a valid integer value."},
        {"OK that cannot write win.ini",
         [](TForm2& form) {
             ui_test::SelectAllAndType(*form.ComboBox1, "Gems");
             RefusedWrites refused;
             ASSERT_TRUE(refused.Active());
             ui_test::Click(*form.Button1);
         },
         "Unable to write to win.ini."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages_.clear();
        Start();
        bool goesOn = false;
        Run([&](TForm2& form) {
            c.fail(form);
            goesOn = form.Visible() && !Application->Terminated();
            ui_test::Click(*form.Button2);
        });
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].Kind, TMessageKind::Error);
        EXPECT_EQ(messages_[0].Text, c.text);
        EXPECT_EQ(messages_[0].Caption, "Patternpad");
        EXPECT_TRUE(goesOn);
        EXPECT_TRUE(Application->Terminated());
        ExpectFilesUntouched();
    }
}

TEST_F(PatternpadShellTest, OkWithAnEmptyNameBoxWritesNothingYetRepaintsAndEnds) {
    Start();
    const auto repaints = DesktopState().RepaintRequests;
    Run([](TForm2& form) {
        ui_test::SelectAllAndType(*form.ComboBox1, "");
        ASSERT_EQ(form.ComboBox1->Text(), "");
        ui_test::Click(*form.Button1);
    });
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(form_->Visible());
    EXPECT_EQ(DesktopState().RepaintRequests, repaints + 1);
    ExpectFilesUntouched();
    EXPECT_TRUE(messages_.empty());
}

// The window can be made larger, and every control keeps its place and size.
TEST_F(PatternpadShellTest, EnlargingTheWindowMovesNoControl) {
    struct Place {
        int Left, Top, Width, Height;
        bool operator==(const Place&) const = default;
    };
    const std::vector<std::string> names = {"Label1",    "Label2",  "Image1",  "Image2",
                                            "ComboBox1", "Button1", "Button2", "Button3",
                                            "Button4",   "Button5", "Button6"};
    TForm2& form = Start();
    ui_test::ShowAndActivate(form);
    auto places = [&] {
        std::vector<Place> result;
        for (const std::string& name : names) {
            const TControl* control = form.FindControl(name);
            result.push_back(control == nullptr ? Place{}
                                                : Place{control->Left(), control->Top(),
                                                        control->Width(), control->Height()});
        }
        return result;
    };
    const std::vector<Place> before = places();
    ASSERT_EQ(ui_test::WindowSize(form), (ui_test::TSize{364, 253}));

    ui_test::ResizeByFrame(form, 600, 450);
    EXPECT_EQ(ui_test::WindowSize(form), (ui_test::TSize{600, 450}));
    const std::vector<Place> after = places();
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(after[i], before[i]);
    }
    EXPECT_EQ(before[2], (Place{104, 48, 160, 170}));  // Image1: the grid the cells are cut from
}

}  // namespace
